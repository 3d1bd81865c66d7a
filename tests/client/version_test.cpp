#include "lumo/client/version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VersionTest, FrameworkVersionIsFixed) { EXPECT_STREQ(lumo::version(), "4.1.0"); }

TEST(VersionTest, BannerNamesTheVersion) {
  EXPECT_NE(std::string(lumo::copyright()).find("4.1.0"), std::string::npos);
}

}  // namespace
