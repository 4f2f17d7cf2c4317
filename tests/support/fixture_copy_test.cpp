// The fixture-copy helper ends the calling test with a failure. A failing
// Qt Test cannot check its own failure, so the same program runs itself a
// second time as a child that copies a missing fixture, and the parent reads
// the child's verdict.
#include "tests/support/fixture_copy.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr char kChildVariable[] = "FOTOSCHLANK_FIXTURE_COPY_CHILD";

// Run in the child: the copy fails, and the line after it must not run.
class ChildTest : public QObject {
    Q_OBJECT

private slots:
    void copiesAMissingFixture()
    {
        const QString folder = qEnvironmentVariable(kChildVariable);
        FOTOSCHLANK_COPY_FIXTURE(folder + "/gibt-es-nicht.jpg", folder + "/kopie.jpg");
        QFile marker(folder + "/weitergelaufen");
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
};

class FixtureCopyTest : public QObject {
    Q_OBJECT

private slots:
    void copiesAndMakesTheCopyWritable()
    {
        QTemporaryDir dir;
        QFile source(dir.filePath("quelle.jpg"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("JPEG");
        source.close();
        QVERIFY(QFile::setPermissions(source.fileName(), QFileDevice::ReadOwner));
        FOTOSCHLANK_COPY_FIXTURE(source.fileName(), dir.filePath("kopie.jpg"));
        QFile copy(dir.filePath("kopie.jpg"));
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QCOMPARE(copy.readAll(), QByteArray("JPEG"));
    }

    void aFailedCopyFailsTheTestAndEndsIt()
    {
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable, dir.path());
        child.setProcessEnvironment(environment);
        // The report into a file: under wine nothing of Qt Test's reaches a
        // redirected stdout.
        const QString report = dir.filePath("bericht.txt");
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-o"), report + QStringLiteral(",txt")});
        QVERIFY(child.waitForFinished(60000));
        QFile reportFile(report);
        QVERIFY(reportFile.open(QIODevice::ReadOnly));
        const QByteArray output = reportFile.readAll();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() != 0, output.constData());
        QVERIFY2(output.contains("gibt-es-nicht.jpg") && output.contains("no such fixture"), output.constData());
        QVERIFY(!QFile::exists(dir.filePath("weitergelaufen")));
        QVERIFY(!QFile::exists(dir.filePath("kopie.jpg")));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        ChildTest child;
        return QTest::qExec(&child, argc, argv);
    }
    FixtureCopyTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "fixture_copy_test.moc"
