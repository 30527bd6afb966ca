/*
 * Sets up a new model with polygon geometry, opaque surface rendering and red, filled sphere
 * vertices as its item defaults. It also keeps an optional snake configuration and tests whether
 * any of its items overlaps an item of another model.
 */
#include "stack/model.h"

#include <iostream>

#include "stack/modelitem.h"
#include "stack/stackslice.h"

Model::Model() : name("<model>") {
  properties.setGeometry(Polygon);
  properties.setRenderingMode(RenderingMode::Surface);
  properties.setSurfaceOpacity(255.0f);
  properties.setSurfaceShininess(32.0f);
  properties.setQuadMeshWidth(100);
  properties.setQuadMeshHeight(100);
  properties.setEconomicRendering(false);
  // Not setDefaults: a new model's items get a point size of 3 and the cap flags stay undefined.
  Vector<int> red(3);
  red[0] = 255;
  red[1] = 0;
  red[2] = 0;
  itemProperties.setColor(red);
  itemProperties.setVertexSymbol(VertexSymbol::Sphere);
  itemProperties.setLineWidth(1.0f);
  itemProperties.setPointSize(3.0f);
  itemProperties.setVertexSymbolFilling(true);
  itemProperties.setRenderingVisibility(true);
}

Model::~Model() = default;

void Model::setSnakeConfig(const SnakeConfig& config) {
  // Assigning into the existing object keeps references that getSnakeConfig handed out pointing at
  // the current configuration.
  if (snakeConfig) {
    *snakeConfig = config;
  } else {
    snakeConfig = std::make_unique<SnakeConfig>(config);
  }
}

// Only a polygon model can contain anything. For each item of the other model that lies on a
// slice, the slice's intersection with this model gives the local candidates. The first candidate
// that partially contains the item ends the search with true.
bool Model::partiallyContains(const Model& other) const {
  if (properties.getGeometry() != Polygon) return false;
  for (int i = 0; i < other.getNumItems(); ++i) {
    const ModelItem& item = other.getItem(i);
    if (!item.getSlice()) continue;
    for (const ModelItem* mine : item.getSlice()->intersection(*this)) {
      if (mine->partiallyContains(item)) return true;
    }
  }
  return false;
}

void Model::print(const std::string& title) const {
  if (!title.empty()) std::cout << title << std::endl;
  std::cout << "  Name = " << name << std::endl;
  std::cout << "  --- end attributes ---" << std::endl;
}
