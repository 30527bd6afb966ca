/*
 * Writes five of the snake parameters to standard error, one per line, after the title when one is
 * given; adaptive and scale are not written.
 */
#include "stack/snakeconfig.h"

#include <iostream>

void SnakeConfig::print(const std::string& title) const {
  if (!title.empty()) std::cerr << title << std::endl;
  std::cerr << "Alpha = " << alpha << std::endl;
  std::cerr << "Reg min = " << regMin << std::endl;
  std::cerr << "Reg max = " << regMax << std::endl;
  std::cerr << "Distance = " << distance << std::endl;
  std::cerr << "Grad Threshold = " << gradThreshold << std::endl;
}
