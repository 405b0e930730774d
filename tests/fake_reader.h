#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace molvara::test {

// A picture reader that runs `script` in sh instead, written into `dir` as `name`, which it
// returns; only its owner may read, write or run it.
inline QString writeFakeReader(const QDir& dir, const QString& name, const QByteArray& script)
{
    const QString path = dir.filePath(name);
    const QByteArray text = "#!/bin/sh\n" + script + "\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write a fake reader");
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace molvara::test
