#include "tools/dwq/CColourQuantizer.h"

#include <algorithm>
#include <unordered_map>

namespace {
struct SColour {
  std::uint32_t rgb;
  std::uint32_t count;
  int Channel(int c) const { return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF); }
};

struct SBox {
  int begin, end;  // range in the colour list
  int lo[3], hi[3];
  long long weight;
  void Measure(const std::vector<SColour>& colours) {
    for (int c = 0; c < 3; ++c) lo[c] = 255, hi[c] = 0;
    weight = 0;
    for (int i = begin; i < end; ++i) {
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], colours[i].Channel(c));
        hi[c] = std::max(hi[c], colours[i].Channel(c));
      }
      weight += colours[i].count;
    }
  }
  int LongestAxis() const {
    int best = 0;
    for (int c = 1; c < 3; ++c)
      if (hi[c] - lo[c] > hi[best] - lo[best]) best = c;
    return best;
  }
  int Range() const { return hi[LongestAxis()] - lo[LongestAxis()]; }
};
}  // namespace

void CColourQuantizer::Quantise(const std::uint32_t* pixels, int count, int maxColours, std::vector<std::uint32_t>& palette,
                                std::vector<std::uint8_t>& indices) {
  maxColours = std::clamp(maxColours, 1, 256);
  std::unordered_map<std::uint32_t, std::uint32_t> histogram;
  for (int i = 0; i < count; ++i) ++histogram[pixels[i] & 0xFFFFFF];
  std::vector<SColour> colours;
  colours.reserve(histogram.size());
  for (const auto& [rgb, n] : histogram) colours.push_back({rgb, n});
  std::sort(colours.begin(), colours.end(), [](const SColour& a, const SColour& b) { return a.rgb < b.rgb; });

  palette.clear();
  std::unordered_map<std::uint32_t, std::uint8_t> lookup;
  if (static_cast<int>(colours.size()) <= maxColours) {
    for (const SColour& c : colours) {
      lookup[c.rgb] = static_cast<std::uint8_t>(palette.size());
      palette.push_back(c.rgb);
    }
  } else {
    // Median cut: split the box with the widest channel range at its weighted median.
    std::vector<SBox> boxes;
    SBox all{0, static_cast<int>(colours.size()), {}, {}, 0};
    all.Measure(colours);
    boxes.push_back(all);
    while (static_cast<int>(boxes.size()) < maxColours) {
      int pick = -1;
      for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
        if (boxes[i].end - boxes[i].begin > 1 && (pick < 0 || boxes[i].Range() > boxes[pick].Range())) pick = i;
      if (pick < 0) break;
      SBox box = boxes[pick];
      const int axis = box.LongestAxis();
      std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                [axis](const SColour& a, const SColour& b) { return a.Channel(axis) < b.Channel(axis); });
      long long half = box.weight / 2, seen = 0;
      int split = box.begin + 1;
      for (int i = box.begin; i < box.end - 1; ++i) {
        seen += colours[i].count;
        split = i + 1;
        if (seen >= half) break;
      }
      SBox a{box.begin, split, {}, {}, 0}, b{split, box.end, {}, {}, 0};
      a.Measure(colours);
      b.Measure(colours);
      boxes[pick] = a;
      boxes.push_back(b);
    }
    for (const SBox& box : boxes) {
      long long sum[3] = {0, 0, 0};
      for (int i = box.begin; i < box.end; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += static_cast<long long>(colours[i].Channel(c)) * colours[i].count;
      std::uint32_t rgb = 0;
      for (int c = 0; c < 3; ++c)
        rgb |= static_cast<std::uint32_t>((sum[c] + box.weight / 2) / std::max(1LL, box.weight)) << (16 - 8 * c);
      palette.push_back(rgb);
    }
    for (const SColour& c : colours) {
      int best = 0;
      long long bestDistance = -1;
      for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        long long distance = 0;
        for (int k = 0; k < 3; ++k) {
          const long long d = static_cast<long long>(c.Channel(k)) - ((palette[i] >> (16 - 8 * k)) & 0xFF);
          distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = i;
      }
      lookup[c.rgb] = static_cast<std::uint8_t>(best);
    }
  }
  indices.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) indices[i] = lookup[pixels[i] & 0xFFFFFF];
}
