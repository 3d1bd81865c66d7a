// JsonValue: read access to a JSON text for tests that check files the programs write (the
// practice server's scorecard) and the captured ground truth (game14_truth.json). The text is
// read by nlohmann::json; this view adds the forgiving access the tests want: a missing member
// or index, or a value of another kind, reads as null, 0, false or the empty text. Copyable
// and cheap: copies share the document.
#ifndef LUMO_TESTS_SUPPORT_JSON_VALUE_H
#define LUMO_TESTS_SUPPORT_JSON_VALUE_H

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace lumo_test {

class JsonValue {
 public:
  // A null value.
  JsonValue() : M_node(&nullNode()) {}

  // Reads a whole text; a malformed one gives null and `ok` false.
  static JsonValue parse(const std::string& text, bool* ok = nullptr) {
    auto doc = std::make_shared<const nlohmann::json>(
        nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false));
    const bool good = !doc->is_discarded();
    if (ok) {
      *ok = good;
    }
    return good ? JsonValue(doc, doc.get()) : JsonValue();
  }

  // Reads a whole file (see parse); a missing file is malformed.
  static JsonValue readFile(const std::string& path, bool* ok = nullptr) {
    return parse(readWholeFile(path), ok);
  }

  bool isNull() const { return M_node->is_null(); }
  bool boolean() const { return M_node->is_boolean() && M_node->get<bool>(); }
  double number() const { return M_node->is_number() ? M_node->get<double>() : 0.0; }
  int integer() const { return static_cast<int>(number()); }
  std::string str() const { return M_node->is_string() ? M_node->get<std::string>() : ""; }
  // Items of an array or members of an object; 0 otherwise.
  std::size_t size() const {
    return M_node->is_array() || M_node->is_object() ? M_node->size() : 0;
  }
  // The items of an array, in order; empty otherwise.
  std::vector<JsonValue> items() const {
    std::vector<JsonValue> out;
    if (M_node->is_array()) {
      for (const nlohmann::json& item : *M_node) {
        out.push_back(JsonValue(M_doc, &item));
      }
    }
    return out;
  }

  JsonValue operator[](const std::string& key) const {
    if (!M_node->is_object()) {
      return JsonValue();
    }
    const auto it = M_node->find(key);
    return it == M_node->end() ? JsonValue() : JsonValue(M_doc, &*it);
  }
  JsonValue operator[](std::size_t index) const {
    if (!M_node->is_array() || index >= M_node->size()) {
      return JsonValue();
    }
    return JsonValue(M_doc, &(*M_node)[index]);
  }
  JsonValue operator[](int index) const {
    return index < 0 ? JsonValue() : (*this)[static_cast<std::size_t>(index)];
  }

 private:
  JsonValue(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node)
      : M_doc(std::move(doc)), M_node(node) {}

  static const nlohmann::json& nullNode() {
    static const nlohmann::json null_node;
    return null_node;
  }

  std::shared_ptr<const nlohmann::json> M_doc;  // keeps M_node alive
  const nlohmann::json* M_node;
};

}  // namespace lumo_test

#endif
