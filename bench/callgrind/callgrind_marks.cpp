// Preloaded into a program that bench/run starts under callgrind, it ends callgrind's counts at
// the two moments the benchmark times, so that start-up and hand-over are also counted in
// instructions, which do not change with the machine's load:
//   dump "startup"   once the first window has been painted and flushed to the screen;
//   zero             when Enter reaches the program;
//   dump "handover"  once another window has been painted and flushed.
// It needs nothing from the program: it installs itself when the application object is made,
// and only when running under valgrind.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <valgrind/callgrind.h>

namespace {

class CallgrindMarks : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                m_painted = widget->window();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (m_stage == Stage::WaitingForEnter && isEnter(event)) {
                CALLGRIND_ZERO_STATS;
                m_stage = Stage::HandingOver;
            }
            return false;
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            if (m_delivering || (m_stage != Stage::Starting && m_stage != Stage::HandingOver))
                return false;
            // Painting and flushing happen inside this event's delivery: deliver it here, whole
            // (through the object's own filters too), so that the count ends right after the
            // frame is on its way to the screen.
            return deliverThenMark(watched, event);
        default:
            return false;
        }
    }

private:
    enum class Stage
    {
        Starting,
        WaitingForEnter,
        HandingOver,
        Done
    };

    static bool isEnter(QEvent* event)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    bool deliverThenMark(QObject* watched, QEvent* event)
    {
        m_painted = nullptr;
        m_delivering = true;
        QCoreApplication::instance()->notify(watched, event);
        m_delivering = false;
        if (!m_painted)
            return true;
        if (m_stage == Stage::Starting) {
            CALLGRIND_DUMP_STATS_AT("startup");
            m_firstWindow = m_painted;
            m_stage = Stage::WaitingForEnter;
        } else if (m_painted != m_firstWindow) {
            CALLGRIND_DUMP_STATS_AT("handover");
            m_stage = Stage::Done;
        }
        return true;
    }

    Stage m_stage = Stage::Starting;
    bool m_delivering = false;
    QPointer<QWidget> m_painted;
    QPointer<QWidget> m_firstWindow;
};

void installCallgrindMarks()
{
    if (RUNNING_ON_VALGRIND)
        qApp->installEventFilter(new CallgrindMarks(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installCallgrindMarks)
