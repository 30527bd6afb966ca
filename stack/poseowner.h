/*
 * Owns a list of poses by pointer. Copying is disabled because two copies would delete the same
 * poses.
 */
#pragma once
#include <vector>

class Pose;

// The owned list of poses from which a stack derives.
class PoseOwner {
public:
  PoseOwner() = default;
  PoseOwner(const PoseOwner&) = delete;
  PoseOwner& operator=(const PoseOwner&) = delete;
  virtual ~PoseOwner();

  int getNumPoses() const { return static_cast<int>(poses.size()); }
  // The index must lie in [0, getNumPoses()), and nothing checks it.
  Pose& getPose(int i) { return *poses[static_cast<std::size_t>(i)]; }
  const Pose& getPose(int i) const { return *poses[static_cast<std::size_t>(i)]; }
  int findPose(Pose& pose) const;
  void addPose(Pose& pose);
  void removePose(int index);
  void removePose(Pose& pose);

private:
  std::vector<Pose*> poses;
};
