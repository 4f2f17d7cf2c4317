// djpeg as the judge of the window's outputs: the size it decodes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace fotoschlank::test {

// Width and height as djpeg decodes the file; an invalid size when it can't.
inline QSize djpegSize(const QString& path)
{
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path});
    if (!djpeg.waitForFinished(60000) || djpeg.exitStatus() != QProcess::NormalExit || djpeg.exitCode() != 0)
        return {};
    const QList<QByteArray> header = djpeg.readAllStandardOutput().left(64).simplified().split(' ');
    if (header.size() < 3)
        return {};
    return {header[1].toInt(), header[2].toInt()};
}

}  // namespace fotoschlank::test
