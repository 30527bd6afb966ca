/*
 * Declares Model, an owner of model items that carries a name, the model's own properties, the
 * properties its items fall back on, and an optional SnakeConfig held through a unique_ptr.
 */
#pragma once
#include <memory>
#include <string>

#include "stack/modelitemowner.h"
#include "stack/modelitemproperties.h"
#include "stack/modelproperties.h"
#include "stack/snakeconfig.h"

// A named model of a stack: its items on all slices, its properties and the defaults for its items.
class Model : public ModelItemOwner {
public:
  Model();
  ~Model() override;

  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }

  void setProperties(const ModelProperties& properties) { this->properties = properties; }
  // The non-const getters return references, so callers edit the properties in place.
  ModelProperties& getProperties() { return properties; }
  const ModelProperties& getProperties() const { return properties; }
  void setItemProperties(const ModelItemProperties& properties) { itemProperties = properties; }
  ModelItemProperties& getItemProperties() { return itemProperties; }
  const ModelItemProperties& getItemProperties() const { return itemProperties; }

  bool hasSnakeConfig() const { return snakeConfig != nullptr; }
  void setSnakeConfig(const SnakeConfig& config);
  // Dereferences without a check, so callers must see hasSnakeConfig() return true first.
  const SnakeConfig& getSnakeConfig() const { return *snakeConfig; }

  bool partiallyContains(const Model& other) const;
  void print(const std::string& title) const;

private:
  std::string name;
  ModelProperties properties;
  ModelItemProperties itemProperties;
  std::unique_ptr<SnakeConfig> snakeConfig;
};
