// A library the lazy-link test binds on first call: functions whose
// arguments fill every kind of register a call passes them in, and spill
// onto the stack.
#include <cstdarg>

extern "C" __attribute__((visibility("default"))) double lazy_probe_mix(int a, double b, long c, float d, int e, int f,
                                                                        int g, double h, int i, int j, double k,
                                                                        double l, double m, double n, double o,
                                                                        double p, double q) {
  return a + b * 2 + double(c) * 3 + double(d) * 4 + e * 5 + f * 6 + g * 7 + h * 8 + i * 9 + j * 10 + k * 11 + l * 12 +
         m * 13 + n * 14 + o * 15 + p * 16 + q * 17;
}

// The sum of `count` doubles.
extern "C" __attribute__((visibility("default"))) double lazy_probe_sum(int count, ...) {
  va_list values;
  va_start(values, count);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += va_arg(values, double);
  va_end(values);
  return sum;
}
