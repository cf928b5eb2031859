#!/usr/bin/env bash
# Reads figure files (bench/figures/*.tsv): with one file, each figure against
# its goal; with two, the figures side by side with their change.
#   bench/compare-figures.sh bench/figures/vm8-llvmpipe.tsv
#   bench/compare-figures.sh OLD.tsv NEW.tsv
# A value "a-b" is a range; it is judged by its upper end ("ratio-min"
# figures, where more is better, by their lower end).
set -euo pipefail
[[ $# -eq 1 || $# -eq 2 ]] || { sed -n '2,7p' "$0" >&2; exit 2; }
awk -F'\t' -v files=$# '
  function high(v) { n = split(v, r, "-"); return r[n] + 0 }
  function low(v) { split(v, r, "-"); return r[1] + 0 }
  function judged(v, unit) { return unit == "ratio-min" ? low(v) : high(v) }
  /^#/ || NF < 4 { next }
  FNR == NR { order[++count] = $1; value[$1] = $2; goal[$1] = $3; unit[$1] = $4; next }
  { other[$1] = $2; if (!($1 in value)) { order[++count] = $1; unit[$1] = $4; goal[$1] = $3 } }
  END {
    if (files == 1) {
      printf "%-26s %12s %8s  %s\n", "figure", "value", "goal", "met"
      for (i = 1; i <= count; i++) {
        f = order[i]; met = "-"
        if (goal[f] != "-") {
          v = judged(value[f], unit[f])
          met = (unit[f] == "ratio-min") ? (v >= goal[f] ? "yes" : "no") : (v <= goal[f] ? "yes" : "no")
        }
        printf "%-26s %12s %8s  %s\n", f, value[f], goal[f], met
      }
    } else {
      printf "%-26s %12s %12s %8s\n", "figure", "old", "new", "new/old"
      for (i = 1; i <= count; i++) {
        f = order[i]; a = value[f]; b = other[f]
        change = (a != "" && b != "" && judged(a, unit[f]) != 0) ? sprintf("%.2f", judged(b, unit[f]) / judged(a, unit[f])) : "-"
        printf "%-26s %12s %12s %8s\n", f, (a == "" ? "-" : a), (b == "" ? "-" : b), change
      }
    }
  }' "$@"
