// What the batch run asks of the engine, as an interface: the run's order of
// steps can then be tested without decoding a single picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/work_ahead.h"
#include "listing/folder_tree.h"
#include "run/window_shrink.h"

namespace fotoschlank {

class RunEngine {
public:
    virtual ~RunEngine() = default;

    // The run-time's ForceDirectories.
    virtual bool forceDirectories(const std::string& path) = 0;
    // Opens the created output folder for the run. False when it cannot be
    // opened or resolves to the run's own folder (a "Komprimiert" link to
    // "."): then nothing may be written, or outputs would replace sources.
    virtual bool openOutputFolder(const std::string& ZielOrdner, const std::string& Ordner) = 0;
    // The window's VerkleinereDatei: shrinks Quelle into the output file
    // `name` ("klein_" + the listed name) of the folder opened for this run.
    virtual ShrinkResult shrink(const std::string& Quelle, const std::string& name, const FieldTexts& fields) = 0;

    // Ends the run's hold on the engine, however the run ends: drops the
    // work ahead and lets go of the output folder, so that a stop's
    // clean-up may remove it (Windows refuses to remove a folder that is
    // held open).
    virtual void endRun() noexcept {}

    // Work ahead, both optional. How many files are handed over at a
    // turn, the one at its turn included; 1: each file at its turn only.
    virtual int filesAhead() const { return 1; }
    // Told at a file's turn: that file and the ones after it, as many as
    // filesAhead(), each begun (if it was not) with the fields' numbers of
    // this moment. Their own turns still take every step.
    virtual void workAhead(const std::vector<std::string>& sources, const FieldTexts& fields)
    {
        static_cast<void>(sources);
        static_cast<void>(fields);
    }

    // A run over a folder tree (run/tree_run.h); optional.
    virtual bool takesTrees() const { return false; }
    // The tree below Ordner, in the order a run takes it.
    virtual std::vector<TreeFolder> listTree(const std::string& Ordner)
    {
        static_cast<void>(Ordner);
        return {};
    }
    // Makes the output folder of the tree folder at `relative` (empty: the
    // top one) the one the next shrinks write into, made below ZielOrdner
    // if need be; empty, or why that cannot be (then the folder fails alone).
    virtual std::string useTreeFolder(const std::string& relative, const std::string& sourceFolder)
    {
        static_cast<void>(relative);
        static_cast<void>(sourceFolder);
        return {};
    }
    // The mirrored folders the run made, in the order it made them.
    virtual std::vector<std::string> madeFolders() const { return {}; }
};

// The engine's real calls. The output folder is opened once per run, and
// every output is written relative to the open folder, so that it cannot be
// swapped during the run. With more than one worker, the files after the
// current one are shrunk into memory on a pool of workers
// (engine/work_ahead.h); their turns write them. At most one file per
// worker is in flight; twice as many are handed over, so that a worker
// that is done early goes on with the next file while the turn writes.
class RealRunEngine final : public RunEngine {
public:
    // By default a worker per core the process may use; 1: no work ahead.
    explicit RealRunEngine(int workers = defaultWorkers());

    bool forceDirectories(const std::string& path) override;
    bool openOutputFolder(const std::string& ZielOrdner, const std::string& Ordner) override;
    ShrinkResult shrink(const std::string& Quelle, const std::string& name, const FieldTexts& fields) override;
    void endRun() noexcept override;

    int filesAhead() const override { return workers_ > 1 ? 2 * workers_ : 1; }
    void workAhead(const std::vector<std::string>& sources, const FieldTexts& fields) override;

    bool takesTrees() const override { return true; }
    std::vector<TreeFolder> listTree(const std::string& Ordner) override;
    std::string useTreeFolder(const std::string& relative, const std::string& sourceFolder) override;
    std::vector<std::string> madeFolders() const override { return made_; }

    static int defaultWorkers();

    // How many files were written from their work ahead so far.
    int writtenFromAhead() const { return writtenFromAhead_; }

private:
    // Where the next output goes: the mirrored folder of the tree folder
    // now entered, or the top one; nothing while that failed.
    const OutputFolder* target() const;

    const int workers_;
    std::optional<WorkAhead> ahead_;  // with more than one worker
    int writtenFromAhead_ = 0;
    std::optional<OutputFolder> folder_;
    std::string ZielOrdner_;
    // In a run over a tree: the mirrored folder now written into, if not the
    // top one, and every level the run made.
    std::optional<OutputFolder> mirrored_;
    bool mirroredFailed_ = false;
    std::vector<std::string> made_;
};

}  // namespace fotoschlank
