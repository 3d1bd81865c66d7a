// Reader of the named form of the server's parameter messages,
//   "(" type_word "(" name value ")" "(" name value ")" ... ")",
// the one grammar of server_param, player_param and player_type. Two spellings of it are read:
//
//  - SERVER, as RCSSParamParser reads server_param and player_param: a name runs from its "("
//    to the next blank, a value from that blank to the next ")" or, when a double quote comes
//    first, is the double-quoted text with its quotes; whatever lies between two groups is
//    skipped, and the message ends where no "(" follows.
//  - SPACED, as PlayerType reads player_type: white space is allowed around every token, a name
//    is a word without white space and parentheses, a value is a decimal number (as strtod reads
//    it), groups follow one another, and the message ends at its ")" or at the end of the text.
//
// A cursor over a NUL-terminated text, which must outlive the reader. Reports nothing: the
// callers word their own reports. Single-threaded.
#ifndef LUMO_PARAM_PARAM_MESSAGE_READER_H
#define LUMO_PARAM_PARAM_MESSAGE_READER_H

#include <cstddef>
#include <string>

namespace lumo {

class ParamMessageReader {
 public:
  enum Form { SERVER, SPACED };

  // What next() found.
  enum Result {
    PAIR,        // a group; name and value are set
    END,         // no further group
    BAD_NAME,    // SERVER: no blank after the "("; SPACED: no "(" or no name
    BAD_VALUE,   // SERVER: no ")" nor double quote; SPACED: no number
    BAD_STRING,  // SERVER: a double-quoted value without its closing quote
    BAD_CLOSE,   // SPACED: no ")" after the number
  };

  // Type words are cut after this many characters.
  static constexpr std::size_t MAX_TYPE_WORD_LENGTH = 31;

  ParamMessageReader(const char* text, Form form);

  // Reads the opening "(" and the type word, white space allowed before and after the "(". A
  // word runs to the next white space (SPACED: also to a parenthesis) and is cut after
  // MAX_TYPE_WORD_LENGTH characters. False when the "(" or the word is missing.
  bool readTypeWord(std::string* word);

  // Reads the next group. The value is the raw text (SERVER: a double-quoted value keeps its
  // quotes). A failure in the value (BAD_VALUE, BAD_STRING, BAD_CLOSE) has set the name; after
  // any failure the reader stays where it was.
  Result next(std::string* name, std::string* value);

  // Where the last group read or tried began (its "(", or what stood in its place).
  const char* groupBegin() const { return M_group; }
  // Where reading goes on: after the last group read.
  const char* pos() const { return M_pos; }

 private:
  const Form M_form;
  const char* M_pos;
  const char* M_group;
};

}  // namespace lumo

#endif
