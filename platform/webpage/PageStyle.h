#pragma once
// The browser's own style sheet: how elements show before a page's styles apply.

namespace web {

extern const char PAGE_MASTER_CSS[];

} // namespace web
