/*
 * Pins down how the log stores and finds messages: each call adds one record and one line at the
 * same index, and lookups go by code or by a piece of the text. Echo is switched off first in both
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace {

using engine::Log;
using engine::Severity;

TEST(Log, RecordsKeepSeverityAndCodeAndTextStaysSearchable) {
  Log log;
  log.setEcho(false);
  log.error("save.unreadable", "the save file cannot be read");
  log.warning("save.clamped", "Sys_MusicVol 50 clamped to 10");
  log.info("SAVING SYSTEM: Game saved");
  ASSERT_EQ(log.records().size(), 3u);
  EXPECT_EQ(log.records()[0].severity, Severity::Error);
  EXPECT_EQ(log.records()[1].code, "save.clamped");
  EXPECT_TRUE(log.records()[2].code.empty());
  EXPECT_TRUE(log.has("save.unreadable"));
  EXPECT_FALSE(log.has("save"));  // codes match whole, not by prefix
  EXPECT_EQ(log.countSeverity(Severity::Warning), 1u);
  EXPECT_TRUE(log.contains("Game saved"));
  EXPECT_EQ(log.lines()[1], "Sys_MusicVol 50 clamped to 10");
}

TEST(Log, KeepsABoundedTailWithRecordsAndLinesInStep) {
  Log log;
  log.setEcho(false);
  for (int i = 0; i < 20005; ++i) log.warning(i == 20004 ? "last" : "", "line " + std::to_string(i));
  EXPECT_EQ(log.lines().size(), log.records().size());
  EXPECT_EQ(log.lines().front(), "line 5");
  EXPECT_EQ(log.records().front().text, "line 5");
  EXPECT_TRUE(log.has("last"));
  log.clear();
  EXPECT_TRUE(log.records().empty());
}

}  // namespace
