// Times the window's run over one folder and prints the seconds from the
// click on the start button to the completion message. Started under
// taskset, it shows what one core and two cores give.
//
//   window_run FOLDER                  the real main window, offscreen
//   window_run --ablauf FOLDER         the same run without widgets
//   window_run --nacheinander FOLDER   without widgets, every file at its turn
//                                      only (no work ahead): the run on one
//                                      thread
//
// The output folder "Komprimiert" is left behind; remove it between runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/large_block_heap.h"
#include "run/batch_run.h"
#include "ui/unit1.h"

namespace fotoschlank {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The run's window without widgets: the defaults in the fields, no events.
class QuietRunWindow final : public RunWindow {
public:
    explicit QuietRunWindow(std::string folder) : folder_(std::move(folder))
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            items_.push_back(entry.path().string());
        std::sort(items_.begin(), items_.end());
    }

    void setStatusCaption(const std::string&) override {}
    void setStatusColour(StatusColour) override {}
    void repaintStatus() override {}
    void setProgressPosition(int) override {}
    void setStopVisible(bool) override {}
    int itemCount() const override { return static_cast<int>(items_.size()); }
    std::string itemPath(int k) const override { return items_.at(static_cast<std::size_t>(k)); }
    std::string chosenFolderPath() const override { return folder_; }
    void processMessages() override {}
    void showMessage(const std::string& text) override { lastMessage = text; }
    bool askWarning(const std::string&) override { return false; }
    void jpegListClear() override { list_.clear(); }
    void jpegListAdd(const std::string& name) override { list_.push_back(name); }
    int jpegListCount() const override { return static_cast<int>(list_.size()); }
    std::string jpegListItem(int k) const override { return list_.at(static_cast<std::size_t>(k)); }
    FieldTexts fieldTexts() override
    {
        return {[] { return std::string("1024"); }, [] { return std::string("200"); }};
    }

    std::string lastMessage;

private:
    std::string folder_;
    std::vector<std::string> items_;
    std::vector<std::string> list_;
};

int timeQuietRun(const std::string& folder, bool ahead)
{
    QuietRunWindow window(folder);
    RealRunEngine engine(ahead ? RealRunEngine::defaultWorkers() : 1);
    BatchRun run(window, engine);
    const Clock::time_point start = Clock::now();
    try {
        run.BuSchreibeJPGinListboxClick();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_run: %s\n", e.what());
        return 1;
    }
    const double seconds = secondsSince(start);
    if (window.lastMessage != "Die Dateien wurden komprimiert.") {
        std::fprintf(stderr, "window_run: %s\n", window.lastMessage.c_str());
        return 1;
    }
    std::printf("%.3f\n", seconds);
    return 0;
}

int timeWindowRun(int argc, char** argv, const QString& folder)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    TForm1 form;
    form.show();
    form.chooseFolder(folder);

    // The completion message ends the timing; any other box is a failure.
    Clock::time_point start;
    double seconds = -1;
    QString failure;
    QTimer answerer;
    answerer.setInterval(1);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (seconds < 0)
            seconds = secondsSince(start);
        if (box->text() != QStringLiteral("Die Dateien wurden komprimiert."))
            failure = box->text();
        box->accept();
    });
    answerer.start();
    QTimer::singleShot(0, [&] {
        start = Clock::now();
        form.startButton()->click();
        QApplication::quit();
    });
    QApplication::exec();
    if (!failure.isEmpty() || seconds < 0) {
        std::fprintf(stderr, "window_run: %s\n", failure.isEmpty() ? "keine Meldung" : qPrintable(failure));
        return 1;
    }
    std::printf("%.3f\n", seconds);
    return 0;
}

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    // The heap as the window program sets it up.
    fotoschlank::platform::useLargeBlockHeap();
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc == 2) {
        const std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
        return fotoschlank::timeWindowRun(argc, argv, QString::fromStdString(folder));
    }
    if (mode == "--ablauf" || mode == "--nacheinander")
        return fotoschlank::timeQuietRun(std::filesystem::absolute(argv[2]).lexically_normal().string(),
                                         mode == "--ablauf");
    std::fprintf(stderr, "Aufruf: window_run [--ablauf | --nacheinander] ORDNER\n");
    return 2;
}
