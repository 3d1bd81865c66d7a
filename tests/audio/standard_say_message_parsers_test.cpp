#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lumo/audio/audio_memory.h"
#include "lumo/audio/say_message_parser.h"

namespace {

using lumo::AudioMemory;
using lumo::GameTime;

// The header characters of the twenty item kinds a coach understands, in registration order.
constexpr char STANDARD_HEADERS[] = "bpigeodwhDGPQRSTOBsr";

TEST(StandardSayMessageParsersTest, OneParserOfEachKindSharingTheMemory) {
  const auto memory = std::make_shared<AudioMemory>();
  const auto parsers = lumo::standardSayMessageParsers(memory);

  std::string headers;
  for (const auto& parser : parsers) {
    ASSERT_NE(parser, nullptr);
    headers += parser->header();
  }
  EXPECT_EQ(headers, STANDARD_HEADERS);
  // Ours and one per parser: every parser holds this memory.
  EXPECT_EQ(memory.use_count(), 1 + static_cast<long>(parsers.size()));
}

TEST(StandardSayMessageParsersTest, WhatAParserDecodesLandsInTheGivenMemory) {
  const auto memory = std::make_shared<AudioMemory>();
  const auto parsers = lumo::standardSayMessageParsers(memory);
  for (const auto& parser : parsers) {
    if (parser->header() == 'w') {
      // A wait request is its header alone.
      EXPECT_EQ(parser->parse(7, 0.0, "w", GameTime(42, 0)), 1);
    }
  }
  ASSERT_EQ(memory->waitRequest().size(), 1u);
  EXPECT_EQ(memory->waitRequest()[0].sender, 7);
  EXPECT_EQ(memory->waitRequestTime(), GameTime(42, 0));
}

}  // namespace
