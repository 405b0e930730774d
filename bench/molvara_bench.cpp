// Times the program's hot paths on the offscreen platform: opening the main window (layout,
// catalogue, first paint) and an element's click until the information panel has repainted
// with its texts, over every element button.
//
//   build/bench/molvara_bench [repetitions] [--json]
//
// --json prints the click figure as one JSON line for bench/run; the buttons and the panel are
// found by their object names only, so the bench does not depend on how the window is built.
#include "app/molvara_application.h"
#include "mainwindow/main_window.h"
#include "ui/chooser_dialogs.h"
#include "ui/client_area.h"
#include "ui/message_boxes.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The element buttons are the enabled ones of Command1 to Command133, which has gaps. The eleven
// disabled ones show nothing when clicked: the two that hold the places of the lanthanides and
// actinides in the grid, and the legend's nine swatches.
std::vector<QPushButton*> elementButtons(const QWidget& window)
{
    std::vector<QPushButton*> buttons;
    for (int n = 1; n <= 133; ++n) {
        auto* button = window.findChild<QPushButton*>(QStringLiteral("Command%1").arg(n));
        if (button && button->isEnabled())
            buttons.push_back(button);
    }
    return buttons;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    molvara::MolvaraApplication application(argc, argv);
    int repetitions = 15;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else
            repetitions = std::max(1, atoi(argv[i]));
    }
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
        opening.push_back(msSince(clock));

        const std::vector<QPushButton*> buttons = elementButtons(window);
        auto* panel = window.findChild<QWidget*>(QStringLiteral("Frame1"));
        if (buttons.size() != 118 || !panel) {
            std::fprintf(stderr, "molvara_bench: found %zu element buttons and %s information panel\n",
                         buttons.size(), panel ? "the" : "no");
            return 1;
        }
        for (QPushButton* button : buttons) {
            clock.restart();
            button->click();
            // Paint now, not when the event loop next runs: the figure includes the texts drawn.
            panel->repaint();
            QCoreApplication::processEvents();
            clicks.push_back(msSince(clock));
        }
    }

    if (json) {
        std::printf("{\"figure\": \"selection\", \"median_ms\": %.3f, \"min_ms\": %.3f, \"max_ms\": %.3f, "
                    "\"runs\": %zu}\n",
                    median(clicks), *std::min_element(clicks.begin(), clicks.end()),
                    *std::max_element(clicks.begin(), clicks.end()), clicks.size());
        return 0;
    }
    std::printf("main window open and first paint: median %.1f ms over %d runs\n", median(opening),
                repetitions);
    std::printf("element click to repainted panel: median %.3f ms over %zu clicks\n", median(clicks),
                clicks.size());
    return 0;
}
