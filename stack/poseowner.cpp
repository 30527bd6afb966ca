/*
 * Holds pose pointers and deletes every listed pose when destroyed. Poses are found by address,
 * and removing one only drops it from the list without deleting it.
 */
#include "stack/poseowner.h"

#include <algorithm>

#include "stack/pose.h"

PoseOwner::~PoseOwner() {
  for (Pose* pose : poses) delete pose;
}

int PoseOwner::findPose(Pose& pose) const {
  const auto found = std::find(poses.begin(), poses.end(), &pose);
  return found == poses.end() ? -1 : static_cast<int>(found - poses.begin());
}

void PoseOwner::addPose(Pose& pose) { poses.push_back(&pose); }

void PoseOwner::removePose(int index) { poses.erase(poses.begin() + index); }

void PoseOwner::removePose(Pose& pose) {
  const int index = findPose(pose);
  if (index >= 0) removePose(index);
}
