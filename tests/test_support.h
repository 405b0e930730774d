#pragma once

#include "app/molvara_application.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace molvara::test {

// The colour of one pixel of a widget as it paints itself.
inline QColor pixelOf(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}

inline QString describe(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

} // namespace molvara::test

// Like QTEST_MAIN, with the fonts and style the program itself uses.
#define MOLVARA_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QApplication application(argc, argv);                                                                \
        application.setQuitOnLastWindowClosed(false);                                                        \
        molvara::MolvaraApplication::prepareLook();                                                          \
        TestClass testObject;                                                                                \
        return QTest::qExec(&testObject, argc, argv);                                                        \
    }
