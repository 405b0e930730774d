#pragma once

// What the kernel tells of a process in /proc/PID/status: its filters, its privileges, its memory.

#include <QByteArray>
#include <QFile>

namespace molvara::test {

// A number of a process's status, as "NoNewPrivs:\t1" holds it, or -1.
inline int statusField(const QByteArray& status, const QByteArray& name)
{
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().toInt();
    return -1;
}

inline QByteArray ownStatus()
{
    QFile file(QStringLiteral("/proc/self/status"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts the peak of this process's resident memory again from what is resident now.
inline bool resetPeakResidentBytes()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The peak of this process's resident memory, in bytes, since it was last reset.
inline qint64 peakResidentBytes()
{
    return qint64(statusField(ownStatus(), "VmHWM")) * 1024;
}

} // namespace molvara::test
