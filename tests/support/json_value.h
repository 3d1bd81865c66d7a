// JsonValue: a small reader of JSON texts for tests that check files written by the programs
// (the practice server's scorecard). Objects, arrays, strings (with the common escapes),
// numbers, true, false and null. A missing member or index reads as null. Value type.
#ifndef LUMO_TESTS_SUPPORT_JSON_VALUE_H
#define LUMO_TESTS_SUPPORT_JSON_VALUE_H

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumo_test {

class JsonValue {
 public:
  enum Kind { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT };

  // Reads a whole text; a malformed one gives null and `ok` false.
  static JsonValue parse(const std::string& text, bool* ok = nullptr) {
    std::size_t pos = 0;
    JsonValue v;
    bool good = read(text, &pos, &v, 0);
    skip(text, &pos);
    good = good && pos == text.size();
    if (ok) {
      *ok = good;
    }
    return good ? v : JsonValue();
  }

  Kind kind() const { return M_kind; }
  bool isNull() const { return M_kind == NUL; }
  bool boolean() const { return M_kind == BOOL && M_bool; }
  double number() const { return M_kind == NUMBER ? M_number : 0.0; }
  int integer() const { return static_cast<int>(number()); }
  const std::string& str() const { return M_string; }
  std::size_t size() const { return M_kind == ARRAY ? M_items.size() : M_members.size(); }
  const std::vector<JsonValue>& items() const { return M_items; }

  const JsonValue& operator[](const std::string& key) const {
    const auto it = M_members.find(key);
    return it == M_members.end() ? null() : it->second;
  }
  const JsonValue& operator[](std::size_t index) const {
    return index < M_items.size() ? M_items[index] : null();
  }

 private:
  static const JsonValue& null() {
    static const JsonValue n;
    return n;
  }

  static void skip(const std::string& t, std::size_t* p) {
    while (*p < t.size() && (t[*p] == ' ' || t[*p] == '\n' || t[*p] == '\t' || t[*p] == '\r')) {
      ++*p;
    }
  }

  static bool readString(const std::string& t, std::size_t* p, std::string* out) {
    if (*p >= t.size() || t[*p] != '"') {
      return false;
    }
    ++*p;
    while (*p < t.size() && t[*p] != '"') {
      char c = t[(*p)++];
      if (c == '\\') {
        if (*p >= t.size()) {
          return false;
        }
        const char e = t[(*p)++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'u':
            if (*p + 4 > t.size()) {
              return false;
            }
            c = static_cast<char>(std::strtol(t.substr(*p, 4).c_str(), nullptr, 16));
            *p += 4;
            break;
          default:
            c = e;
        }
      }
      out->push_back(c);
    }
    if (*p >= t.size()) {
      return false;
    }
    ++*p;
    return true;
  }

  static bool read(const std::string& t, std::size_t* p, JsonValue* v, int depth) {
    skip(t, p);
    if (*p >= t.size() || depth > 64) {
      return false;
    }
    const char c = t[*p];
    if (c == '{') {
      v->M_kind = OBJECT;
      ++*p;
      skip(t, p);
      if (*p < t.size() && t[*p] == '}') {
        ++*p;
        return true;
      }
      while (true) {
        skip(t, p);
        std::string key;
        if (!readString(t, p, &key)) {
          return false;
        }
        skip(t, p);
        if (*p >= t.size() || t[(*p)++] != ':') {
          return false;
        }
        JsonValue member;
        if (!read(t, p, &member, depth + 1)) {
          return false;
        }
        v->M_members[key] = member;
        skip(t, p);
        if (*p < t.size() && t[*p] == ',') {
          ++*p;
          continue;
        }
        if (*p < t.size() && t[*p] == '}') {
          ++*p;
          return true;
        }
        return false;
      }
    }
    if (c == '[') {
      v->M_kind = ARRAY;
      ++*p;
      skip(t, p);
      if (*p < t.size() && t[*p] == ']') {
        ++*p;
        return true;
      }
      while (true) {
        JsonValue item;
        if (!read(t, p, &item, depth + 1)) {
          return false;
        }
        v->M_items.push_back(item);
        skip(t, p);
        if (*p < t.size() && t[*p] == ',') {
          ++*p;
          continue;
        }
        if (*p < t.size() && t[*p] == ']') {
          ++*p;
          return true;
        }
        return false;
      }
    }
    if (c == '"') {
      v->M_kind = STRING;
      return readString(t, p, &v->M_string);
    }
    for (const char* word : {"true", "false", "null"}) {
      const std::string w = word;
      if (t.compare(*p, w.size(), w) == 0) {
        *p += w.size();
        v->M_kind = w == "null" ? NUL : BOOL;
        v->M_bool = w == "true";
        return true;
      }
    }
    char* end = nullptr;
    const double d = std::strtod(t.c_str() + *p, &end);
    if (end == t.c_str() + *p) {
      return false;
    }
    *p = static_cast<std::size_t>(end - t.c_str());
    v->M_kind = NUMBER;
    v->M_number = d;
    return true;
  }

  Kind M_kind = NUL;
  bool M_bool = false;
  double M_number = 0.0;
  std::string M_string;
  std::vector<JsonValue> M_items;
  std::map<std::string, JsonValue> M_members;
};

}  // namespace lumo_test

#endif
