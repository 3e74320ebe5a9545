#include "app/host_background.h"

#include "console/background_work.h"
#include "match/match_settings.h"

HostBackground::HostBackground(const NetworkSettingsRecord& network, bool dryRun) {
  if (network.role != NetworkSettingsRecord::Host || dryRun) return;
  const int port = network.port;
  answerer_ = std::make_unique<LanAnswerer>([port] { return AnswerNow(port); });
  // A port past it that is taken only keeps this host out of searches.
  if (answerer_->Open(port)) {
    AddBackgroundWork(answerer_.get());
  } else {
    answerer_.reset();
  }
}

HostBackground::~HostBackground() {
  if (answerer_) RemoveBackgroundWork(answerer_.get());
}

LanAnswer HostBackground::AnswerNow(int port) {
  LanAnswer answer;
  answer.port = port;
  answer.playersIn = PlayersInNow();
  answer.playersWanted = MatchSettings.OptionValue[kPlayersItem];
  answer.playerName = std::string(MatchSettings.PlayerName.view());
  answer.map = std::string(MatchSettings.SelectedMap.view());
  return answer;
}
