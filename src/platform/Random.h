#pragma once

#include <functional>

// The run time's random generator: Rnd gives the next number in [0, 1); Randomize re-seeds it.
float Rnd();
void Randomize(double seed);
// Re-seeds from the time of day, as the run time's Randomize without an argument does.
void Randomize();

// Tests replace the generator with a source of their own (an empty function restores it).
namespace RandomSeam {
void install(std::function<float()> next, std::function<void(double)> seed = {});
}
