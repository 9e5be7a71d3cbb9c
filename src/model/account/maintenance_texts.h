#pragma once

namespace pex {

// The service's terms of use and privacy policy shown on the new-member panel
// (UTF-8, paragraphs separated by blank lines). Nothing reads them back.
extern const char* const kTermsOfUseText;
extern const char* const kPrivacyPolicyText;

}  // namespace pex
