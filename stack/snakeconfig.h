/*
 * A plain value holder. Every parameter starts at the default given on its field and changes only
 * through its setter, which checks no range.
 */
#pragma once
#include <string>

// The parameters of an active contour that a model may carry; stored and copied, read only by print.
class SnakeConfig {
public:
  SnakeConfig() = default;
  virtual ~SnakeConfig() = default;

  void setGradThreshold(float value) { gradThreshold = value; }
  float getGradThreshold() const { return gradThreshold; }
  void setDistance(int value) { distance = value; }
  int getDistance() const { return distance; }
  void setRegMin(float value) { regMin = value; }
  float getRegMin() const { return regMin; }
  void setRegMax(float value) { regMax = value; }
  float getRegMax() const { return regMax; }
  void setAlpha(float value) { alpha = value; }
  float getAlpha() const { return alpha; }
  void setAdaptive(bool value) { adaptive = value; }
  bool isAdaptive() const { return adaptive; }
  void setScale(unsigned int value) { scale = value; }
  unsigned int getScale() const { return scale; }

  void print(const std::string& title) const;

private:
  float gradThreshold = 20.0f;
  int distance = 100;
  // regMin and regMax are set independently, and nothing here keeps regMin at or below regMax.
  float regMin = 0.5f;
  float regMax = 1.0f;
  float alpha = 1.0f;
  bool adaptive = false;
  unsigned int scale = 1;
};
