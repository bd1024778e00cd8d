#!/usr/bin/env bash
# Prints every tally table of a venue's file, each row in the order of all its columns, so that two venues built
# from the same days can be compared with `cmp`: each staff id is named by its staff's name, and the id of an order
# whose discount is spread over several brands only by whether there is one, since ids are new in each build.
set -euo pipefail
file=$1
columns() { sqlite3 "$file" "SELECT group_concat('t.' || name, ', ') FROM pragma_table_info('$1') WHERE name != '$2'"; }
count() { sqlite3 "$file" "SELECT COUNT(*) FROM pragma_table_info('$1')"; }
for table in day_tallies staff_tallies revenue_tallies platform_item_tallies item_tallies orders_to_tally tally_fills; do
  echo "== $table"
  order=$(seq -s, 1 "$(count "$table")")
  case $table in
    staff_tallies)
      sqlite3 "$file" "SELECT COALESCE((SELECT name FROM staff s WHERE s.id = t.staff_id), t.staff_id),
                              $(columns "$table" staff_id) FROM $table t ORDER BY $order" ;;
    revenue_tallies)
      sqlite3 "$file" "SELECT t.spread_order_id != '', $(columns "$table" spread_order_id) FROM $table t ORDER BY $order" ;;
    *)
      sqlite3 "$file" "SELECT * FROM $table ORDER BY $order" ;;
  esac
done
