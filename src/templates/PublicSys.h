#pragma once

// The template toolkit: text codec, text normalisation, regular expressions,
// template matching, link resolution and URL templates.
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/Regex.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"
#include "templates/UrlTemplate.h"
