/*
 * Declares a named view pose that may be tied to a stack. It holds three rotations, kept as floats
 * but set and read as whole degrees, an x and y translation, a zoom and three light levels. The
 * canonical factories return new poses that the caller must delete.
 */
#pragma once
#include <string>

#include "linalg/tovelvector.h"

class Stack;

// A named viewing setting of the three-dimensional display. Rotations are set and read as whole degrees.
class Pose {
public:
  Pose();

  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }
  void setStack(Stack& stack) { this->stack = &stack; }
  Stack* getStack() { return stack; }
  const Stack* getStack() const { return stack; }
  void attach();
  void detach();

  void setXRotation(int angle) { rotation[0] = static_cast<float>(angle); }
  void setYRotation(int angle) { rotation[1] = static_cast<float>(angle); }
  void setZRotation(int angle) { rotation[2] = static_cast<float>(angle); }
  int getXRotation() const;
  int getYRotation() const;
  int getZRotation() const;
  // Exposes the float values, which setRotation may leave fractional; the int getters truncate
  // them.
  const Vector<float>& getRotation() const { return rotation; }
  void setRotation(const Vector<float>& rotation) { this->rotation = rotation; }

  void setXTranslation(int shift) { translation[0] = shift; }
  void setYTranslation(int shift) { translation[1] = shift; }
  int getXTranslation() const { return translation[0]; }
  int getYTranslation() const { return translation[1]; }
  const Vector<int>& getTranslation() const { return translation; }
  void setTranslation(const Vector<int>& translation) { this->translation = translation; }

  void setZoom(int zoom) { this->zoom = zoom; }
  int getZoom() const { return zoom; }
  void setAmbientLight(int level) { ambientLight = level; }
  int getAmbientLight() const { return ambientLight; }
  void setDiffuseLight(int level) { diffuseLight = level; }
  int getDiffuseLight() const { return diffuseLight; }
  void setSpecularLight(int level) { specularLight = level; }
  int getSpecularLight() const { return specularLight; }

  static Pose* canonicalPose1();
  static Pose* canonicalPose2();
  static Pose* canonicalPose3();
  static Pose* reverseCanonicalPose1();
  static Pose* reverseCanonicalPose2();
  static Pose* reverseCanonicalPose3();

private:
  std::string name;
  // Not owned by the pose; null until setStack is called.
  Stack* stack = nullptr;
  // Three components, for the x, y and z rotations in that order.
  Vector<float> rotation;
  // Two components, x then y.
  Vector<int> translation;
  // Zoom starts at 100 and each light level at 0.
  int zoom = 100;
  int ambientLight = 0;
  int diffuseLight = 0;
  int specularLight = 0;
};
