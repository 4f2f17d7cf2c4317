// Copying a fixture into a widget test's folder. A failed copy must end the
// test function, not only a helper: a QVERIFY inside a helper returns from the
// helper alone, and the test would go on over a folder without its files.
//
//   FOTOSCHLANK_COPY_FIXTURE(data + "/edge/a.jpg", dir.filePath("a.jpg"));
//
// records the failure with the reason and returns from the calling function.
// A helper that copies for a test returns copyFixture()'s result, and the
// test checks it with QVERIFY.
#pragma once

#include <QString>

namespace fotoschlank::test {

// Copies `source` to `target` (which must not exist yet), readable and
// writable by the owner whatever the source's mode. On failure the running
// test is marked failed, with both paths and the reason, at file:line.
[[nodiscard]] bool copyFixture(const QString& source, const QString& target, const char* file = __builtin_FILE(),
                               int line = __builtin_LINE());

}  // namespace fotoschlank::test

#define FOTOSCHLANK_COPY_FIXTURE(source, target)                                                                       \
    do {                                                                                                               \
        if (!::fotoschlank::test::copyFixture((source), (target), __FILE__, __LINE__))                                 \
            return;                                                                                                    \
    } while (false)
