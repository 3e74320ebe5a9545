// The record's text: what F10 writes reads back the same, the newest
// directory first and no more than 100; a section it did not write is
// left out alone, and only a text that is no record is refused whole.
#include "match/match_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RecordedMatch Sample(std::string directory) {
  RecordedMatch match{std::move(directory), {}, {}};
  match.match.players = 8;
  match.match.episode = 3;
  match.match.level = 11;
  match.match.skill = 4;
  match.match.monstersOff = true;
  match.match.respawn = 1;
  match.match.type = 2;
  match.match.map = "CTF.MAP";
  return match;
}

TEST(MatchRecord, WhatIsWrittenReadsBackTheSame) {
  RecordedMatch joins = Sample("/home/ann/duke 3d [copy]");
  joins.network = {NetworkSettingsRecord::Join, "duke-box.lan", 30000, 90};
  RecordedMatch hosts = Sample("/srv/duke3d");
  hosts.match.map.clear();
  hosts.network = {NetworkSettingsRecord::Host, "", 21213};
  const std::vector<RecordedMatch> matches = {joins, hosts, RecordedMatch{"/plain", {}, {}}};
  const std::string text = FormatMatchRecord(matches);
  EXPECT_EQ(ParseMatchRecord(text), matches) << text;
  EXPECT_NE(text.find("[/srv/duke3d]\nplayers = 8\nepisode = 3\nlevel = 11\nskill = 4\n"
                      "monsters = off\nrespawn = items\ntype = olddm\nnetwork = host\n"
                      "port = 21213\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("network = join\nhost = duke-box.lan\nport = 30000\nwait = 90\n"),
            std::string::npos)
      << text;
  // A join recorded before the wait could be set waits as long as ever.
  std::string older = FormatMatchRecord({joins});
  older.erase(older.find("wait = 90\n"), 10);
  const auto read = ParseMatchRecord(older);
  ASSERT_TRUE(read.has_value()) << older;
  EXPECT_EQ(read->front().network.waitSeconds, kDefaultJoinWait);
}

TEST(MatchRecord, TheLatestFirstAndAtMostAHundred) {
  std::vector<RecordedMatch> matches;
  for (int i = 0; i < 100; ++i) matches.push_back(Sample("/game/" + std::to_string(i)));
  matches = WithLatestMatch(matches, Sample("/game/50"));
  ASSERT_EQ(matches.size(), 100u);
  EXPECT_EQ(matches[0].directory, "/game/50");
  EXPECT_EQ(matches[99].directory, "/game/99");
  matches = WithLatestMatch(matches, Sample("/game/new"));
  ASSERT_EQ(matches.size(), 100u);
  EXPECT_EQ(matches[0].directory, "/game/new");
  EXPECT_EQ(matches[99].directory, "/game/98");  // the oldest dropped
  EXPECT_EQ(ParseMatchRecord(FormatMatchRecord(matches)), matches);
  // Beyond a hundred sections, the rest is left out.
  std::vector<RecordedMatch> more = matches;
  more.push_back(Sample("/one/too/many"));
  std::vector<std::string> damaged;
  EXPECT_EQ(ParseMatchRecord(FormatMatchRecord(more), false, &damaged), matches);
  EXPECT_EQ(damaged, std::vector<std::string>{"/one/too/many"});
}

// Each section is read on its own: one F10 never wrote is left out and
// named, the others are kept; a text that is no record at all is refused.
TEST(MatchRecord, ASectionF10DidNotWriteIsLeftOut) {
  const std::string good = FormatMatchRecord({Sample("/g")});
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::vector<std::string> refused = {
      with("players = 8", "players = 9"),
      with("level = 11", "level = 12"),
      with("episode = 3", "episode = 1"),  // level 11 is not in episode 1
      with("monsters = off", "monsters = Off"),
      with("map = CTF.MAP", "map = TOO LONG.MAP"),
      with("skill = 4\n", ""),                           // a setting missing
      with("skill = 4\n", "skill = 4\nskill = 3\n"),     // twice
      with("type = olddm", "type = olddm\ncolour = 5"),  // a key no option has
      with("type = olddm", "type = olddm\nwait = 5"),    // a wait without a join
      with("players = 8", "players"),
      good + "network = join\nport = 21213\n",            // a join without its host
      good + "network = host\nhost = h\nport = 21213\n",  // a host with one
      good + "network = join\nhost = -x\nport = 21213\n",
      good + "network = host\nport = 80\n",
      good + "network = host\nport = 21213\nwait = 5\n",            // a host does not wait
      good + "network = join\nhost = h\nport = 21213\nwait = 0\n",  // out of range
      good + "host = h\n",                                          // a host without a role
  };
  const RecordedMatch other = Sample("/other");
  const std::string before = FormatMatchRecord({other});
  for (const std::string& text : refused) {
    std::vector<std::string> damaged;
    EXPECT_EQ(ParseMatchRecord(before + text + before.substr(before.find('[')), false, &damaged),
              (std::vector<RecordedMatch>{other}))
        << text;
    EXPECT_EQ(damaged, (std::vector<std::string>{"/g", "/other"})) << text;
  }
  std::vector<std::string> damaged;
  EXPECT_EQ(ParseMatchRecord(with("[/g]", "[]"), false, &damaged), std::vector<RecordedMatch>{});
  EXPECT_EQ(damaged, std::vector<std::string>{""});
  EXPECT_EQ(ParseMatchRecord(good + good)->size(), 1u);           // the directory twice: the first
  EXPECT_EQ(ParseMatchRecord(with("[/g]\n", "")), std::nullopt);  // no directory at all
  // Blank lines, comments and blanks around the words are no harm; nor is
  // an empty record.
  EXPECT_TRUE(ParseMatchRecord("\n# notes\n  [/g]  \r\n players=8 \nepisode = 1\nlevel = 1\n"
                               "skill = 1\nmonsters = on\nrespawn = all\ntype = dm\n")
                  .has_value());
  EXPECT_EQ(ParseMatchRecord(""), std::vector<RecordedMatch>{});
}

}  // namespace
