// A RunWindow that records what the run shows, for tests without widgets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "run/run_window.h"

namespace fotoschlank::test {

class FakeRunWindow : public RunWindow {
public:
    // What the folder widgets show.
    std::string folder;
    std::vector<std::string> items;  // full paths, view order

    // Scripted behaviour.
    std::function<void(int call)> onProcessMessages;  // call counts from 0
    bool answerYes = false;

    // What the run did, in order ("status:...", "colour:red", "repaint",
    // "progress:n", "stop:1", "process", "message:...", "question:...",
    // "list-clear", "list-add:name").
    std::vector<std::string> log;

    // Current screen state.
    std::string status = "Status";
    StatusColour colour = StatusColour::BtnFace;
    bool silver = true;  // the layout colour until the first colour change
    int progress = 0;
    bool stopVisible = false;
    std::vector<std::string> list;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::string pixelLimit = "1024";
    std::string sizeTarget = "200";

    void setStatusCaption(const std::string& caption) override
    {
        status = caption;
        log.push_back("status:" + caption);
    }
    void setStatusColour(StatusColour c) override
    {
        colour = c;
        silver = false;
        log.push_back(c == StatusColour::Red ? "colour:red" : "colour:btnface");
    }
    void repaintStatus() override { log.push_back("repaint"); }
    void setProgressPosition(int position) override
    {
        progress = position;
        log.push_back("progress:" + std::to_string(position));
    }
    void setStopVisible(bool visible) override
    {
        stopVisible = visible;
        log.push_back(visible ? "stop:1" : "stop:0");
    }
    int itemCount() const override { return static_cast<int>(items.size()); }
    std::string itemPath(int k) const override { return items.at(static_cast<std::size_t>(k)); }
    std::string chosenFolderPath() const override { return folder; }
    void processMessages() override
    {
        log.push_back("process");
        if (onProcessMessages)
            onProcessMessages(processCalls_);
        ++processCalls_;
    }
    void showMessage(const std::string& text) override
    {
        messages.push_back(text);
        log.push_back("message:" + text);
    }
    bool askWarning(const std::string& text) override
    {
        questions.push_back(text);
        log.push_back("question:" + text);
        return answerYes;
    }
    void jpegListClear() override
    {
        list.clear();
        log.push_back("list-clear");
    }
    void jpegListAdd(const std::string& name) override
    {
        list.push_back(name);
        log.push_back("list-add:" + name);
    }
    int jpegListCount() const override { return static_cast<int>(list.size()); }
    std::string jpegListItem(int k) const override
    {
        return list.at(static_cast<std::size_t>(k));  // the run asks only below the count
    }
    FieldTexts fieldTexts() override
    {
        return FieldTexts{[this] { return pixelLimit; }, [this] { return sizeTarget; }};
    }

private:
    int processCalls_ = 0;
};

}  // namespace fotoschlank::test
