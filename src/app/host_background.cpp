#include "app/host_background.h"

#include "console/background_work.h"
#include "match/match_settings.h"

namespace {

// At F10, how long the router's answer is waited for if it has not come:
// a whole search of both protocols.
constexpr int kAdviceWaitMs = 2500;

}  // namespace

HostBackground::HostBackground(const LaunchOptions& options) {
  const NetworkSettingsRecord& network = options.network;
  if (network.role != NetworkSettingsRecord::Host || options.dryRun) return;
  port_ = network.port;
  const int port = port_;
  answerer_ = std::make_unique<LanAnswerer>([port] { return AnswerNow(port); });
  // A port past it that is taken only keeps this host out of searches.
  if (answerer_->Open(port)) {
    AddBackgroundWork(answerer_.get());
  } else {
    answerer_.reset();
  }
  if (!options.mapOnRouter) return;
  mapper_ = std::make_unique<RouterMapper>();
  mapper_->Start(port);
  AddBackgroundWork(mapper_.get());
}

HostBackground::~HostBackground() {
  if (answerer_) RemoveBackgroundWork(answerer_.get());
  if (mapper_) {
    RemoveBackgroundWork(mapper_.get());
    mapper_->Finish();
  }
}

LaunchOptions HostBackground::WithAdvice(const LaunchOptions& options) {
  LaunchOptions given = options;
  if (mapper_) {
    given.routerAdvice = [this] {
      mapper_->Settle(kAdviceWaitMs);
      const RouterOutcome& outcome = mapper_->Outcome();
      return RouterAdviceLead{RouterAdvice(port_, outcome), outcome.kind == RouterOutcome::Open};
    };
  }
  return given;
}

std::string HostBackground::RoleLine() const {
  RouterOutcome outcome;
  if (mapper_) outcome = mapper_->Outcome();
  return HostRoleLine(port_, outcome);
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
