#!/usr/bin/env bash
# Measures, in headless Chromium, how wide each character from U+0020 to
# U+05FF is at 13 px in the fonts a picture names (Liberation Sans, which has
# Arial's and Helvetica's widths, and DejaVu Sans) and prints the larger of
# the two in hundredths of a pixel, as label_width_table.h holds them.
#
#   bash tools/treeshow/measure_label_widths.sh > widths.txt
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/measure.html" <<'PAGE'
<!DOCTYPE html><html><body><svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
<text id="t" x="0" y="5" style="font-size:13px;white-space:pre" xml:space="preserve"></text></svg>
<pre id="out"></pre><script>
const t = document.getElementById('t');
const out = [];
for (let c = 0x20; c <= 0x5ff; ++c) {
  let most = 0;
  for (const family of ['Liberation Sans', 'DejaVu Sans']) {
    t.style.fontFamily = "'" + family + "'";
    t.textContent = 'x' + String.fromCodePoint(c) + 'x';
    const framed = t.getComputedTextLength();
    t.textContent = 'xx';
    most = Math.max(most, framed - t.getComputedTextLength());
  }
  out.push(Math.ceil(most * 100));
}
document.getElementById('out').textContent = out.join(' ');
</script></body></html>
PAGE
HOME=$work chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" --dump-dom \
  "file://$work/measure.html" 2>/dev/null | sed -n 's|.*<pre id="out">\([0-9 ]*\)</pre>.*|\1|p'
