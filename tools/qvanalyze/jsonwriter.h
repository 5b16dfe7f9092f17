#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qv::tools {

// Writes one JSON document in key order, numbers in the shortest text that reads back to the
// same double. Commas are placed automatically.
class JsonWriter {
  public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void Number(double value);  // null for a value that is not finite
    void Integer(long long value);
    void Bool(bool value);
    void Null();
    void String(std::string_view text);
    // [[x0, y0], [x1, y1], ...]
    void Points(std::span<const double> x, std::span<const double> y);
    // [v0, v1, ...]
    void Numbers(std::span<const double> values);

    const std::string& Text() const { return text_; }

  private:
    void Separate();
    std::string text_;
    bool needComma_ = false;
};

}  // namespace qv::tools
