# The main window as designed, from the tests' table (design.tsv), for the
# shell tests. Source it; it sets, in tab order of the boxes (box k is named
# by label k):
#   design_window           "left,top,width,height,caption" of the outer frame
#   design_captions[k-1]    the caption of label k
#   design_labels[k-1]      "left,top" of label k
#   design_label_widths[k-1] its designed width (its caption's extent)
#   design_boxes[k-1]       "left,top,width" of box k
#   design_entries          the menu entries' names, in the menu's order
# and design_letters NAME (the bar's letter and the entry's, in lower case,
# as xdotool types them) and design_result_box NAME (the number of the box
# the entry's command writes).
design_window=
design_captions=() design_labels=() design_label_widths=() design_boxes=() design_entries=()
declare -gA design_bar_letter=() design_entry_keys=() design_entry_box=() design_box_number=()
while IFS=$'\t' read -r design_kind design_f1 design_f2 design_f3 design_f4 design_f5 design_f6 \
    design_f7; do
    case $design_kind in
    '#'* | '') ;;
    window) design_window=$design_f2,$design_f3,$design_f4,$design_f5,$design_f6 ;;
    label)
        design_labels+=("$design_f2,$design_f3")
        design_label_widths+=("$design_f4")
        design_captions+=("$design_f6")
        ;;
    box)
        design_boxes+=("$design_f2,$design_f3,$design_f4")
        design_box_number[$design_f1]=${#design_boxes[@]}
        ;;
    bar) design_bar_letter[$design_f1]=${design_f3,,} ;;
    entry)
        design_entries+=("$design_f2")
        design_entry_keys[$design_f2]="${design_bar_letter[$design_f1]} ${design_f4,,}"
        design_entry_box[$design_f2]=$design_f5
        ;;
    *) echo "design.sh: a row of kind $design_kind" >&2; return 1 ;;
    esac
done <"$(dirname "${BASH_SOURCE[0]}")/design.tsv"
unset design_kind design_f1 design_f2 design_f3 design_f4 design_f5 design_f6 design_f7

design_letters() { echo "${design_entry_keys[$1]:?no menu entry $1}"; }
design_result_box() { echo "${design_box_number[${design_entry_box[$1]:?no menu entry $1}]}"; }
