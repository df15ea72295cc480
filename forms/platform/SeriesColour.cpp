/*
 * Series colours come from the shared program generator, so seeding it restarts the same colour
 * sequence.
 */
#include "platform/SeriesColour.h"

#include "RandomGenerator.h"

namespace platform {

void SeedSeriesColours() { ProgramRandom().Seed(255); }

QColor RandomSeriesColour() {
  RandomGenerator& random = ProgramRandom();
  const int r1 = random.Draw() % 255;
  const int r2 = random.Draw() % 255;
  const int r3 = random.Draw() % 255;
  return QColor(r2, r3, r1);
}

}  // namespace platform
