/*
 * Copies in steps that share one reason string: the first failure fills it, the later steps are
 * then skipped, and only an empty reason returns true.
 */
#include "tests/support/fixture_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace fotoschlank::test {

bool copyFixture(const QString& source, const QString& target, const char* file, int line)
{
    QString reason;
    if (!QFileInfo(source).isFile())
        reason = QStringLiteral("no such fixture");
    else if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        reason = QStringLiteral("the target exists already");
    QFile from(source);
    if (reason.isEmpty() && !from.copy(target))
        reason = from.errorString();
    // QFile::copy() carries the source's permissions over, so a read-only fixture would give a
    // read-only copy.
    if (reason.isEmpty() && !QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        reason = QStringLiteral("cannot make the copy writable");
    if (reason.isEmpty())
        return true;
    const QString message = QStringLiteral("Fixture copy %1 -> %2 failed: %3").arg(source, target, reason);
    QTest::qFail(qPrintable(message), file, line);
    return false;
}

}  // namespace fotoschlank::test
