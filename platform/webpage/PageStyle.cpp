/*
 * Holds, as one string constant, the base style rules that the page server loads into its litehtml
 * context before it builds a page.
 */
#include "platform/webpage/PageStyle.h"

namespace web {

// The header's extern declaration gives this const array external linkage; without that include it
// would be private to this file. Everything between the css delimiters reaches the style parser,
// so a note in there must be a CSS comment. Margins in em follow the element's own font size:
// where the parent's text is 16px, h1 is 32px high with vertical margins of 21.44px.
const char PAGE_MASTER_CSS[] = R"css(
html { display: block; }
head, script, style, title, meta, link, noscript, template { display: none; }
body { display: block; margin: 8px; }
div, p, ul, ol, dl, dt, dd, form, center, address, blockquote, pre, hr, h1, h2, h3, h4, h5, h6,
section, article, header, footer, nav, aside, main, figure, fieldset { display: block; }
p, ul, ol, dl, blockquote, pre, figure { margin-top: 1em; margin-bottom: 1em; }
center { text-align: center; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
h1 { font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4, h5, h6 { font-weight: bold; margin: 1.33em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
br { display: block; }
hr { border: 1px inset; margin: 0.5em 0; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
caption { display: table-caption; text-align: center; }
)css";

} // namespace web
