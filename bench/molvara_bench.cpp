// Times the program's hot paths on the offscreen platform: opening the main window (layout,
// catalogue, painted cards, first paint) and the click that shows an element.
//
//   build/bench/molvara_bench [repetitions]
#include "app/molvara_application.h"
#include "catalogue/element_table.h"
#include "mainwindow/main_window.h"
#include "ui/chooser_dialogs.h"
#include "ui/client_area.h"
#include "ui/message_boxes.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    molvara::MolvaraApplication application(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    molvara::QtMessageBoxes boxes;
    molvara::QtChooserDialogs choosers;

    std::vector<double> opening;
    std::vector<double> clicks;
    for (int run = 0; run < repetitions; ++run) {
        QElapsedTimer clock;
        clock.start();
        molvara::MainWindow window(boxes, choosers);
        window.show();
        window.grab();
        opening.push_back(double(clock.nsecsElapsed()) / 1e6);

        clock.restart();
        for (const molvara::ElementEntry& element : molvara::elementTable()) {
            window.clientArea()->findChild<QPushButton*>(QString::fromUtf8(element.key))->click();
            QCoreApplication::processEvents();
        }
        clicks.push_back(double(clock.nsecsElapsed()) / 1e6 / double(molvara::elementTable().size()));
    }
    std::printf("main window open and first paint: median %.1f ms over %d runs\n", median(opening),
                repetitions);
    std::printf("element click shown:              median %.3f ms\n", median(clicks));
    return 0;
}
