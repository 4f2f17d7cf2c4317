// The Recycle Bin: an entry goes there through the shell, silently, and one
// that cannot go stays where it is with a German reason.
#include "platform/trash.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/windows/shell_api.h"
#include "tests/support/test_support.h"
#include "tests/support/windows/held_file.h"

namespace fotoschlank {
namespace {

using platform::moveToTrash;
using platform::TrashError;

// How many items the Recycle Bins of all drives hold; -1 when unknown.
long long itemsInRecycleBin()
{
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    return SUCCEEDED(::SHQueryRecycleBinW(nullptr, &info)) ? info.i64NumItems : -1;
}

TEST(Trash_RecycleBin, FilesAndFoldersGoThereInAnyScript)
{
    test::TempFolder dir;
    const long long before = itemsInRecycleBin();
    test::writeBytes(dir.file("Grüße.jpg"), {1, 2, 3});
    test::writeBytes(dir.file("東京.jpg"), {4, 5, 6});
    ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(dir.file("Ordner"))));
    test::writeBytes(dir.file("Ordner\\innen.jpg"), {7});
    for (const char* name : {"Grüße.jpg", "東京.jpg", "Ordner"}) {
        SCOPED_TRACE(name);
        moveToTrash(dir.file(name));
        EXPECT_FALSE(test::exists(dir.file(name)));
    }
    if (before >= 0) {
        EXPECT_EQ(itemsInRecycleBin(), before + 3);
    }
}

TEST(Trash_RecycleBin, AMissingEntryIsATrashError)
{
    test::TempFolder dir;
    EXPECT_THROW(moveToTrash(dir.file("gibt-es-nicht.jpg")), TrashError);
    EXPECT_THROW(moveToTrash(""), TrashError);
}

TEST(Trash_RecycleBin, AFileThatAnotherProgramHoldsStaysWithTheReason)
{
    test::TempFolder dir;
    test::writeBytes(dir.file("offen.jpg"), {1, 2, 3});
    {
        // Open without sharing deletion: Windows lets nobody move it.
        const test::HeldFile viewer(dir.file("offen.jpg"), GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(viewer.held());
        try {
            moveToTrash(dir.file("offen.jpg"));
            ADD_FAILURE() << "moved while held";
        } catch (const TrashError& e) {
            EXPECT_NE(std::string(e.what()).find("Papierkorb"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(test::exists(dir.file("offen.jpg")));
    }
    EXPECT_EQ(test::readBytes(dir.file("offen.jpg")), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace fotoschlank
