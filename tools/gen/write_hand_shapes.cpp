// bravano-hand-shapes FILE: writes the poker engine's shape table (see
// src/poker/hand_shapes.h) as C++ initializers, one multiset per line. It runs at build
// time, so the table always follows the evaluation rules it is built from.
#include <cstdio>
#include <memory>

#include "poker/hand_shapes.h"

namespace {

using bravano::HandShape;

void writeShape(std::FILE* out, const HandShape& shape) {
  const bravano::ShapeEvaluation& s = shape.evaluation;
  std::fprintf(out, "{{static_cast<HandRank>(%d), %d, %d, %d, %d, %d, {", static_cast<int>(s.rank),
               s.jokerCount, s.isStraight, s.isFlush, s.groupRank1, s.groupRank2);
  for (size_t k = 0; k < s.kickers.size(); ++k) {
    std::fprintf(out, "%s%d", k ? ", " : "", s.kickers[k]);
  }
  std::fprintf(out, "}, {");
  for (size_t k = 0; k < s.discardPositions.size(); ++k) {
    std::fprintf(out, "%s%d", k ? ", " : "", s.discardPositions[k]);
  }
  // Hexadecimal floating point keeps the score bit for bit.
  std::fprintf(out, "}}, %d, %d, %a}", shape.recommendedDiscards, shape.discardLimit,
               shape.scoreBeforeSuit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bravano-hand-shapes FILE\n");
    return 2;
  }
  auto table = std::make_unique<bravano::ShapeTable>();
  bravano::shapes::buildShapes(*table);

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Written by bravano-hand-shapes at build time. Do not edit.\n");
  // The plain half, then the suited half.
  for (const auto& half : *table) {
    std::fprintf(out, "{{\n");
    for (const HandShape& shape : half) {
      writeShape(out, shape);
      std::fprintf(out, ",\n");
    }
    std::fprintf(out, "}},\n");
  }
  const bool written = std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
