/*
 * Turns the outcomes of files into report lines and counts, and keeps the progress line out of
 * their way. Each outcome can be formatted on its own and added to a tally, from which the closing
 * line is made. The display remembers its last count and whether its line is showing, so that
 * printing can remove the line and draw it again. Nothing here takes a lock, so calls on one
 * display must not overlap.
 */
#include "cli/report.h"

#include "engine/mail_fit.h"
#include "engine/run_texts.h"
#include "platform/console_text.h"

namespace fotoschlank::cli {

std::string escapeField(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        // Escaped too, so that a name holding a backslash and a "t" reads differently from one
        // holding a tab.
        case '\\':
            escaped += "\\\\";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace {

std::string notesOf(const ShrinkResult& r)
{
    std::string notes;
    if (r.aboveTarget)
        notes = "über der Zielgröße";
    // The separator comes only after an earlier note: 2 warnings alone give "Warnungen: 2",
    // without a leading "; ".
    if (r.warnings > 0)
        notes += std::string(notes.empty() ? "" : "; ") + "Warnungen: " + std::to_string(r.warnings);
    if (r.metadataDropped)
        notes += std::string(notes.empty() ? "" : "; ") + "Metadaten weggelassen (kein Platz)";
    return notes;
}

}  // namespace

std::string formatLine(std::string_view name, const FileOutcome& outcome)
{
    std::string line = escapeField(name);
    if (!outcome.result) {
        line += "\tFehler\t" + escapeField(outcome.error);
        return line;
    }
    const ShrinkResult& r = *outcome.result;
    if (r.reencoded) {
        line += "\tneu kodiert\t" + std::to_string(r.quality) + '\t' + std::to_string(r.bytes) + '\t' +
                std::to_string(r.width) + 'x' + std::to_string(r.height);
    } else {
        line += "\tkopiert\t-\t" + std::to_string(r.bytes) + '\t';
        line += outcome.copiedFrame
                    ? std::to_string(outcome.copiedFrame->width) + 'x' + std::to_string(outcome.copiedFrame->height)
                    : std::string("-");
    }
    // Without notes the tab is left out as well, so the line has five fields and not an empty
    // sixth.
    if (const std::string notes = notesOf(r); !notes.empty())
        line += '\t' + notes;
    return line;
}

void RunTally::add(const FileOutcome& outcome)
{
    ++files;
    if (!outcome.result) {
        // Returns before result is read, as a failure has none; files stays the sum of reencoded,
        // copied and failed.
        ++failed;
        return;
    }
    outputBytes += outcome.result->bytes;
    if (outcome.result->reencoded) {
        ++reencoded;
        if (outcome.result->aboveTarget)
            ++aboveTarget;
    } else {
        ++copied;
    }
}

std::string summaryLine(const RunTally& tally, std::size_t failedFolders)
{
    std::string line = std::to_string(tally.files) + (tally.files == 1 ? " Datei: " : " Dateien: ") +
                       std::to_string(tally.reencoded) + " neu kodiert (" + std::to_string(tally.aboveTarget) +
                       " über der Zielgröße), " + std::to_string(tally.copied) + " kopiert, " +
                       std::to_string(tally.failed) + " Fehler";
    if (failedFolders > 0)
        line += ", " + std::to_string(failedFolders) + " Ordner nicht bearbeitet";
    return line + "; Ausgaben zusammen " + megabytesText(tally.outputBytes);
}

ProgressDisplay::ProgressDisplay(bool enabled, std::size_t total) : enabled_(enabled), total_(total) {}

ProgressDisplay::~ProgressDisplay()
{
    clear();
}

void ProgressDisplay::show(std::size_t finished)
{
    finished_ = finished;
    // When disabled, visible_ stays false, so print and clear leave stderr alone as well.
    if (!enabled_)
        return;
    // Redrawn in place over the line before.
    platform::eraseLine(stderr);
    platform::writeText(stderr, workingStatus(finished_, total_));
    std::fflush(stderr);
    visible_ = true;
}

void ProgressDisplay::print(std::FILE* stream, std::string_view line)
{
    // Saved first, because clear resets visible_ and the line would otherwise not be drawn again.
    const bool wasVisible = visible_;
    clear();
    platform::writeText(stream, std::string(line) + '\n');
    // Flushed before the progress line returns on the other stream. It also lets a failed write
    // show in ferror, which runTreeBatch asks for after each line.
    std::fflush(stream);
    if (wasVisible)
        show(finished_);
}

void ProgressDisplay::clear()
{
    if (!visible_)
        return;
    platform::eraseLine(stderr);
    std::fflush(stderr);
    visible_ = false;
}

}  // namespace fotoschlank::cli
