// Answers the modal message boxes a test provokes: a timer looks for the
// active modal widget, records what the box shows and clicks the button
// named next in the script (or presses a key, or closes the box).
#pragma once

#include <deque>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTimer>

namespace fotoschlank::test {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    bool centred = false;
    bool applicationModal = false;
    int width = 0;
};

class BoxAnswerer {
public:
    // "&Ja", "OK", ...: click that button; "<Esc>": press Escape;
    // "<Close>": close the box as its close box would.
    explicit BoxAnswerer(std::deque<QString> answers = {}) : answers_(std::move(answers))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    void answer(const QString& a) { answers_.push_back(a); }
    const std::vector<SeenBox>& seen() const { return seen_; }

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == handled_ || !box->isVisible())
            return;
        handled_ = box;
        SeenBox s;
        s.title = box->windowTitle();
        s.text = box->text();
        s.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            s.buttons << b->text();
        s.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        s.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        s.centred = (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2;
        s.applicationModal = box->windowModality() == Qt::ApplicationModal;
        s.width = box->width();
        seen_.push_back(s);

        const QString a = answers_.empty() ? QStringLiteral("OK") : answers_.front();
        if (!answers_.empty())
            answers_.pop_front();
        if (a == QLatin1String("<Esc>")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (a == QLatin1String("<Close>")) {
            box->close();
        } else {
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == a) {
                    b->click();
                    return;
                }
            }
            box->done(0);  // unknown answer: end the box so the test cannot hang
        }
    }

    std::deque<QString> answers_;
    std::vector<SeenBox> seen_;
    QPointer<QMessageBox> handled_;
    QTimer timer_;
};

}  // namespace fotoschlank::test
