// The least Qt Widgets program that shows what Molvara's start shows, written the plain way:
// a black window with a picture read from memory, and on Enter a window of 118 coloured
// buttons under a three-menu menu bar. Molvara's start-up, hand-over and memory are measured
// against it, so it does nothing slow on purpose and leaves out nothing a normal program does.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cstddef>

extern const unsigned char floorPicture[];
extern const std::size_t floorPictureSize;

namespace {

constexpr int ButtonCount = 118;
constexpr int ButtonSize = 33;
constexpr int ButtonPitch = 32;
constexpr int GridColumns = 18;
constexpr QPoint GridOrigin{424, 96};

// The nine face colours of Molvara's element families.
constexpr QRgb FaceColours[] = {0xFF0000, 0x00C000, 0x0000FF, 0x008080, 0xFF8000,
                                0x800000, 0x00FF00, 0xFFFF00, 0xFFC0FF};

// A button whose face shows its colour exactly; Fusion would shade a palette colour.
class FaceButton : public QPushButton
{
public:
    FaceButton(const QString& text, QColor face, QWidget* parent) : QPushButton(text, parent), m_face(face) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_face);
        painter.setPen(isDown() ? Qt::white : Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor m_face;
};

QMainWindow* makeTableWindow()
{
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Floor table"));

    auto* table = new QWidget;
    QPalette black = table->palette();
    black.setColor(QPalette::Window, Qt::black);
    table->setPalette(black);
    table->setAutoFillBackground(true);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new FaceButton(QString::number(i + 1), QColor(FaceColours[i % 9]), table);
        button->setGeometry(GridOrigin.x() + ButtonPitch * (i % GridColumns),
                            GridOrigin.y() + ButtonPitch * (i / GridColumns), ButtonSize, ButtonSize);
    }
    window->setCentralWidget(table);

    QMenu* blocks = window->menuBar()->addMenu(QStringLiteral("&Blocks"));
    for (const char* item : {"&s-block", "&p-block", "&d-block", "&f-block"})
        blocks->addAction(QString::fromLatin1(item));
    blocks->addSeparator();
    blocks->addAction(QStringLiteral("&Exit"), QKeySequence(QStringLiteral("Ctrl+E")), window,
                      &QWidget::close);
    QMenu* change = window->menuBar()->addMenu(QStringLiteral("&Change"));
    for (const char* item : {"&Background picture...", "Back &colour", "&Font colour", "&Line colour"})
        change->addAction(QString::fromLatin1(item));
    window->menuBar()->addMenu(QStringLiteral("&About"))->addAction(QStringLiteral("&About..."));

    window->resize(1016, 692);
    return window;
}

class PictureWindow : public QLabel
{
public:
    PictureWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Floor picture"));
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPixmap picture;
        picture.loadFromData(floorPicture, static_cast<uint>(floorPictureSize), "JPEG");
        setPixmap(picture);
        resize(1041, 769);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QLabel::keyPressEvent(event);
            return;
        }
        makeTableWindow()->show();
        close();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    (new PictureWindow)->show();
    return application.exec();
}
