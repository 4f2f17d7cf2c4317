// A run of the main window over a folder whose names are not UTF-8: the run
// reads the chosen folder and the item paths through the window, and must
// get the file system's bytes, not a decoded form of them. The controls are
// found by type and caption, as a user finds them.
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "listing/native_path.h"
#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/unit1.h"

namespace fotoschlank {
namespace {

const QString testdata = QStringLiteral(FOTOSCHLANK_TESTDATA);

// The size of the entry with these bytes as its path; -1 when there is none.
long long sizeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

}  // namespace

class WindowNamesTest : public QObject {
    Q_OBJECT

private slots:
    void run_shrinksNamesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString munich = pathFromNative("M\xfcnchen.jpg");  // Latin-1 "München.jpg"
        const QString cafe = pathFromNative("caf\xe9.JPG");       // Latin-1 "café.JPG"
        // Copied in under UTF-8 names, then renamed to the Latin-1 bytes.
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/eo_Landscape_1.jpg", dir.filePath("m.jpg"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir.filePath("c.jpg"));
        const std::string folder = nativePath(dir.path());
        QCOMPARE(::rename((folder + "/m.jpg").c_str(), (folder + "/" + nativePath(munich)).c_str()), 0);
        QCOMPARE(::rename((folder + "/c.jpg").c_str(), (folder + "/" + nativePath(cafe)).c_str()), 0);

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* view = form.findChild<ShellListView*>();
        QVERIFY(view);
        view->showFolder(dir.path());
        QCOMPARE(view->itemCount(), 2);

        QPushButton* start = nullptr;
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Erstelle komprimierte JPGs"))
                start = button;
        }
        QVERIFY(start);
        QStringList boxes;
        QTimer answerer;
        connect(&answerer, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                boxes.append(box->text());
                if (QPushButton* ok = box->defaultButton())
                    ok->click();
            }
        });
        answerer.start(10);
        QTest::mouseClick(start, Qt::LeftButton);
        answerer.stop();

        QCOMPARE(boxes, QStringList{QStringLiteral("Die Dateien wurden komprimiert.")});
        const std::string target = folder + "/Komprimiert/klein_";
        const long long shrunk = sizeOf(target + "M\xfcnchen.jpg");
        QVERIFY2(shrunk > 0 && shrunk < 200000, qPrintable(QString::number(shrunk)));
        QCOMPARE(sizeOf(target + "caf\xe9.JPG"), sizeOf(folder + "/caf\xe9.JPG"));
        bool finished = false;
        for (QLabel* label : form.findChildren<QLabel*>())
            finished = finished || label->text() == QStringLiteral("Fertig!");
        QVERIFY(finished);
        std::filesystem::remove_all(folder);  // QTemporaryDir cannot remove these names
    }
};

}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::WindowNamesTest>(argc, argv);
}
#include "window_names_test.moc"
