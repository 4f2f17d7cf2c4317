/*
 * Gathers one file's settings into a comparable snapshot, one statement per reading, so that their
 * order is fixed.
 */
#include "engine/shrink_settings.h"

namespace fotoschlank {

ShrinkValues readEveryPoint(ShrinkSettings& settings)
{
    ShrinkValues values;
    values.copyTarget = settings.targetAfterMeasuring();
    values.metadata = settings.metadata();
    values.earlyLimit = settings.limitBeforeDecoding();
    values.limit = settings.limitAfterDecoding();
    values.target = settings.targetBeforeSearch();
    return values;
}

}  // namespace fotoschlank
