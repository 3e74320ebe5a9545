#include "console/background_work.h"

#include <algorithm>

namespace {
std::vector<BackgroundWork*>& Works() {
  static std::vector<BackgroundWork*> works;
  return works;
}
}  // namespace

void AddBackgroundWork(BackgroundWork* work) {
  auto& works = Works();
  if (work != nullptr && std::find(works.begin(), works.end(), work) == works.end()) {
    works.push_back(work);
  }
}

void RemoveBackgroundWork(BackgroundWork* work) {
  auto& works = Works();
  works.erase(std::remove(works.begin(), works.end(), work), works.end());
}

const std::vector<BackgroundWork*>& BackgroundWorks() {
  return Works();
}

void ClearBackgroundWork() {
  Works().clear();
}
