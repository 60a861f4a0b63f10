# The data-integrity check: looks for the rows of the connected database that break the rules
# of the model, for the checks the model's settings switch on (CHK_*) and the entities
# `_check_data_entities_list` names, and hands each problem back to the program.
#
# Runs after INIT.TCL with the model as the current model, on the model's connection (CONNECT).
# Writes:
# - the problems into the file the run names in the global `data_check_file` (the run deletes it
#   first; without that variable nothing is written and the template fails), 13 fields per
#   problem, each followed by "~^", a line break after each problem: entity name, entity title, constraint,
#   object name, object title, count, statement, caption, description, marked columns (joined
#   with ","), relationship (0: any), statement before, statement after;
# - its report through the model's current output file (`_emit`), started afresh;
# - the globals `errors` (the problems found) and `warnings` (the checks that could not run).
#
# Every problem's statement selects exactly the offending rows, by a condition on the rows
# themselves: no value read from the database ever goes into a statement. Identifiers are the
# model's, quoted for its system (`_sql_name`); the only texts pasted as they stand are the
# model's own rules and constraints, refused unless they stay inside their parentheses, and the
# values of a field's enumeration, written as string literals.
#
# A problem's count is the number of rows its statement selects.

# The longest list of offending rows the detailed report gives per problem.
set _chk_detail_limit 100

proc _chk_option {field} {
    return [_is_true [_get_attr DDGLB 1 $field ""]]
}

proc _chk_trim {text} {
    return [string trim $text]
}

# The name and title of an object for the list of problems.
proc _chk_names {table reference {nameField NAME}} {
    set name [_chk_trim [_attr $table $reference $nameField]]
    set title [_chk_trim [_attr $table $reference TITLE]]
    if {$title eq ""} {
        set title $name
    }
    return [list $name $title]
}

# Writes one problem into the problem file; "" when it was written, else the first field text
# the file could not carry (nothing written): the separator inside a field would shift every
# later field of the problem, a statement among them.
proc _chk_write_problem {fields} {
    set line ""
    foreach field $fields {
        if {[string first "~^" $field] >= 0} {
            return $field
        }
        append line $field "~^"
    }
    set channel [open $::data_check_file a]
    fconfigure $channel -encoding utf-8 -translation lf
    puts $channel $line
    close $channel
    return ""
}

# The count of rows a statement of one COUNT(*) column gives; -1 (with the server's message in
# the report and one more warning) when the statement failed.
proc _chk_count {statement label} {
    set handle [sql_execute $statement $::defaults(false)]
    if {$handle == 0} {
        _chk_warning "$label: the check could not run: [sql_get_error]"
        return -1
    }
    set row [sql_fetch $handle fetched]
    sql_free_handle $handle
    if {!$fetched || ![string is integer -strict [lindex $row 0]]} {
        _chk_warning "$label: the check gave no count"
        return -1
    }
    return [lindex $row 0]
}

proc _chk_warning {text} {
    incr ::warnings
    _emit "  Warning: $text\n"
}

# The quoted key columns of an entity, in field order, and their names.
proc _chk_key_columns {entity} {
    set columns {}
    foreach {field record} [_fld_list $entity] {
        set reference [list $field $record]
        if {[_is_true [_attr DDFLD $reference P_KEY]]} {
            lappend columns [_db_name DDFLD $reference]
        }
    }
    return $columns
}

# The rows of the detailed report: the key columns of each offending row (every column when the
# entity has no key), up to the limit.
proc _chk_detail {entity table condition count} {
    set names [_chk_key_columns $entity]
    if {[llength $names] == 0} {
        set select "a.*"
    } else {
        set quoted {}
        foreach name $names {
            lappend quoted "a.[_sql_name $name]"
        }
        set select [join $quoted ", "]
    }
    set handle [sql_execute "SELECT $select FROM $table a WHERE $condition" $::defaults(false)]
    if {$handle == 0} {
        _chk_warning "the rows could not be listed: [sql_get_error]"
        return
    }
    if {[llength $names] == 0} {
        set names [sql_col_names $handle]
    }
    _emit "    [join $names {, }]\n"
    set listed 0
    while {$listed < $::_chk_detail_limit} {
        set row [sql_fetch $handle fetched]
        if {!$fetched} {
            break
        }
        set values {}
        foreach value $row null $::nulls_list {
            lappend values [expr {$null eq "1" ? "NULL" : $value}]
        }
        _emit "    [join $values {, }]\n"
        incr listed
    }
    sql_free_handle $handle
    if {$count > $listed} {
        _emit "    ... [expr {$count - $listed}] more\n"
    }
}

# Runs one check of an entity: the rows of its table (alias a) for which the condition holds.
# A check that finds rows becomes a problem.
proc _chk_check {entity kind object condition marked relation what} {
    set ent [_get_ent $entity]
    lassign [_chk_names DDENT $ent] entityName entityTitle
    lassign $object objectName objectTitle
    set table [_table_name $entity]
    set label "$kind, $entityName, $objectName"
    set count [_chk_count "SELECT COUNT(*) FROM $table a WHERE $condition" $label]
    if {$count <= 0} {
        return
    }
    incr ::errors
    set statement "SELECT a.* FROM $table a WHERE $condition"
    set caption "$kind: $entityName ($objectName)"
    set description "$kind\n\nEntity: $entityName\nObject: $objectName\n\n$count [expr {$count == 1 ? "row" : "rows"}] $what."
    set refused [_chk_write_problem [list $entityName $entityTitle $kind $objectName $objectTitle $count \
        $statement $caption $description [join $marked ,] $relation "" ""]]
    _emit "  $kind: $entityName, $objectName: $count [expr {$count == 1 ? "row" : "rows"}] $what\n"
    # The problem stays in the report; the other problems and entities are still checked.
    if {$refused ne ""} {
        _chk_warning "$label: not in the list of problems: \"$refused\" holds its separator \"~^\""
    }
    if {[_chk_option CHK_DETAIL]} {
        _chk_detail $entity $table $condition $count
    }
}

# The conditions of a duplicated key over the columns: no part NULL, and another row of the
# table (alias b) with the same values.
proc _chk_duplicate_condition {entity columns} {
    set present {}
    set same {}
    foreach column $columns {
        set quoted [_sql_name $column]
        lappend present "a.$quoted IS NOT NULL"
        lappend same "b.$quoted = a.$quoted"
    }
    return "[join $present { AND }] AND (SELECT COUNT(*) FROM [_table_name $entity] b WHERE\
        [join $same { AND }]) > 1"
}

# ---- Entity integrity

proc _chk_primary_key {entity} {
    set columns [_chk_key_columns $entity]
    if {[llength $columns] == 0} {
        return
    }
    set name [_primary_key_name $entity]
    set object [list $name $name]
    set nulls {}
    foreach column $columns {
        lappend nulls "a.[_sql_name $column] IS NULL"
    }
    _chk_check $entity "Primary Key Null" $object [join $nulls " OR "] $columns 0 "with a NULL key"
    _chk_check $entity "Primary Key Duplicate" $object [_chk_duplicate_condition $entity $columns] $columns 0 \
        "sharing their key with another row"
}

# The field numbers of an alternate key, as its column list holds them.
proc _chk_ak_numbers {reference} {
    set numbers {}
    foreach item [split [string trim [_attr DDAK $reference COL_LIST]] |] {
        set item [string trim $item]
        if {[string is integer -strict $item]} {
            lappend numbers $item
        }
    }
    return $numbers
}

# The field numbers of a unique index, in its members' order; none for the primary index (the
# primary key's check has it) and for an index that is not unique.
proc _chk_index_numbers {reference} {
    if {[_is_true [_attr DDIDX $reference P_INDEX]] || [_attr DDIDX $reference TYPE] ne "U"} {
        return {}
    }
    set numbers {}
    foreach {number member} [_idx_elem_list [lindex $reference 0]] {
        lappend numbers [_get_attr DDIBR $member I_FIELD ""]
    }
    return $numbers
}

# The column sets whose values no two rows may share, by kind: the table of their records, the
# list of an entity's, the field numbers of one, the problem's name and what its rows do.
set _chk_unique_kinds {
    ak    {DDAK  _ak_list  _chk_ak_numbers    "Alternate Key Duplicate"
           "sharing the alternate key with another row"}
    index {DDIDX _idx_list _chk_index_numbers "Unique Index Duplicate"
           "sharing the unique index's values with another row"}
}

# The rows of an entity that share the values of one of its alternate keys (kind "ak") or of
# its unique indexes (kind "index") with another row, none of the values NULL. A set without a
# column of the entity is left out.
proc _chk_unique_sets {entity kind} {
    lassign [dict get $::_chk_unique_kinds $kind] table listOf numbersOf constraint what
    foreach {object record} [$listOf $entity] {
        set reference [list $object $record]
        set columns {}
        foreach number [$numbersOf $reference] {
            set field [_get_fld $number]
            if {[lindex $field 1] eq "" || [lindex $field 1] < 0} {
                continue
            }
            lappend columns [_db_name DDFLD $field]
        }
        if {[llength $columns] == 0} {
            continue
        }
        _chk_check $entity $constraint [_chk_names $table $reference] \
            [_chk_duplicate_condition $entity $columns] $columns 0 $what
    }
}

# ---- Domain integrity

# Mandatory fields (NULL off). Key fields belong to the primary key's check.
proc _chk_nulls {entity} {
    foreach {field record} [_fld_list $entity] {
        set reference [list $field $record]
        if {[_is_true [_attr DDFLD $reference NULL]] || [_is_true [_attr DDFLD $reference P_KEY]]} {
            continue
        }
        set column [_db_name DDFLD $reference]
        _chk_check $entity "Null Value" [_chk_names DDFLD $reference] "a.[_sql_name $column] IS NULL" \
            [list $column] 0 "with no value in a mandatory column"
    }
}

# The values of a field's enumeration: the first of each value and text pair, the items ended by
# the list's last character.
proc _chk_enum_values {text} {
    set text [string trim $text]
    if {$text eq ""} {
        return {}
    }
    set delimiter [string index $text end]
    set items [split [string range $text 0 end-1] $delimiter]
    set values {}
    foreach {value shown} $items {
        lappend values [string trim $value]
    }
    return $values
}

proc _chk_enumerations {entity} {
    foreach {field record} [_fld_list $entity] {
        set reference [list $field $record]
        set values [_chk_enum_values [_attr DDFLD $reference ENUMTYPE]]
        if {[llength $values] == 0} {
            continue
        }
        set literals {}
        foreach value $values {
            lappend literals [_sql_string $value]
        }
        set column [_sql_name [_db_name DDFLD $reference]]
        _chk_check $entity "Enumerated Type" [_chk_names DDFLD $reference] \
            "a.$column IS NOT NULL AND a.$column NOT IN ([join $literals {, }])" \
            [list [_db_name DDFLD $reference]] 0 "holding a value outside the enumeration"
    }
}

# A rule or constraint as a condition: the model's own expression, refused unless it stays
# inside its parentheses. A row fails it when it is false (unknown passes, as a CHECK does).
proc _chk_rule_condition {text label} {
    if {[catch {_statement_text $text} expression]} {
        error "$label: $expression"
    }
    if {![_is_enclosed_expression "($expression)"]} {
        error "$label does not stay inside its parentheses: $expression"
    }
    return "NOT ($expression)"
}

proc _chk_rules {entity} {
    foreach {field record} [_fld_list $entity] {
        set reference [list $field $record]
        set rule [string trim [_field_rule $reference]]
        # A rule a migrated field took over from its parent key names the parent's column.
        if {$rule eq "" || [_rule_taken_from $entity $field $reference $rule] ne ""} {
            continue
        }
        set condition [_chk_rule_condition $rule "the rule of the field [_field_label $reference]"]
        _chk_check $entity "Check Rule" [_chk_names DDFLD $reference] $condition \
            [list [_db_name DDFLD $reference]] 0 "failing the field's rule"
    }
    foreach {constraint record} [_constraint_list $entity] {
        set reference [list $constraint $record]
        set code [string trim [_attr DDCNT $reference CODE]]
        if {$code eq ""} {
            continue
        }
        set condition [_chk_rule_condition $code "the check constraint [_db_name DDCNT $reference]"]
        _chk_check $entity "Check Constraint" [_chk_names DDCNT $reference] $condition {} 0 \
            "failing the table's check constraint"
    }
}

# ---- Relational integrity

# The key pairs of a relationship as {child column} {parent column}, unquoted.
proc _chk_relation_pairs {relation} {
    set pairs {}
    foreach {field record} [_rel_fkeys $relation] {
        set parent [_get_fld [_fld_parent $field $relation]]
        if {[lindex $parent 1] eq "" || [lindex $parent 1] < 0} {
            return {}
        }
        lappend pairs [_db_name DDFLD [list $field $record]] [_db_name DDFLD $parent]
    }
    return $pairs
}

# Child rows (alias a) whose complete foreign key (no part NULL) names no parent row.
proc _chk_orphans {entity} {
    foreach {relation record} [_in_rel_list $entity] {
        set rel [list $relation $record]
        set pairs [_chk_relation_pairs $relation]
        if {[llength $pairs] == 0} {
            continue
        }
        set present {}
        set match {}
        set marked {}
        foreach {child parent} $pairs {
            lappend present "a.[_sql_name $child] IS NOT NULL"
            lappend match "p.[_sql_name $parent] = a.[_sql_name $child]"
            lappend marked $child
        }
        set parentTable [_table_name [_attr DDREL $rel I_PARENT]]
        _chk_check $entity "Foreign Key Orphan" [_chk_names DDREL $rel] \
            "[join $present { AND }] AND NOT EXISTS (SELECT 1 FROM $parentTable p WHERE [join $match { AND }])" \
            $marked 0 "referring to no parent row"
    }
}

# The condition that a parent row (alias a) has child rows (alias c) of the relationship.
proc _chk_children {relation pairs} {
    set rel [_get_rel $relation]
    set match {}
    foreach {child parent} $pairs {
        lappend match "c.[_sql_name $child] = a.[_sql_name $parent]"
    }
    return [list [_table_name [_attr DDREL $rel I_CHILD]] [join $match " AND "]]
}

# The relationships of which the entity is the parent, with the cardinality's demand: mandatory
# children for "1-1" and "1-n", a unique child for "1-1" and "1-0,1".
proc _chk_parent_rules {entity cardinalities kind} {
    foreach {relation record} [_out_rel_list $entity] {
        set rel [list $relation $record]
        if {[string trim [_attr DDREL $rel CARDINAL]] ni $cardinalities} {
            continue
        }
        set pairs [_chk_relation_pairs $relation]
        if {[llength $pairs] == 0} {
            continue
        }
        # The window offers this relationship's child rows, where the key columns are marked.
        set marked {}
        foreach {child parent} $pairs {
            lappend marked $child
        }
        lassign [_chk_children $relation $pairs] childTable match
        if {$kind eq "mandatory"} {
            _chk_check $entity "Mandatory Child Missing" [_chk_names DDREL $rel] \
                "NOT EXISTS (SELECT 1 FROM $childTable c WHERE $match)" $marked $relation \
                "without the child row the relationship asks for"
        } else {
            _chk_check $entity "Unique Child Repeated" [_chk_names DDREL $rel] \
                "(SELECT COUNT(*) FROM $childTable c WHERE $match) > 1" $marked $relation \
                "with more than the one child row the relationship allows"
        }
    }
}

# ---- The run

proc _chk_run {} {
    if {![info exists ::data_check_file] || $::data_check_file eq ""} {
        error "the data check has no problem file: the global data_check_file is not set"
    }
    set ::errors 0
    set ::warnings 0
    close [open $::data_check_file w]
    set report [_cur_output_file]
    if {$report ne "##^##"} {
        close [open $report w]
    }
    set checks {
        CHK_PK    _chk_primary_key     {}
        CHK_AK    _chk_unique_sets     ak
        CHK_INDEX _chk_unique_sets     index
        CHK_NULL  _chk_nulls           {}
        CHK_ENUM  _chk_enumerations    {}
        CHK_CHECK _chk_rules           {}
        CHK_ORPHAN _chk_orphans        {}
        CHK_M_CLD _chk_parent_rules    {{1 3} mandatory}
        CHK_U_CLD _chk_parent_rules    {{1 2} unique}
    }
    _emit "Data Integrity Check of [_chk_trim [_get_attr DDGLB 1 MODEL_NAME {}]]\n\n"
    set entities [_check_data_entities_list]
    set checked 0
    foreach {entity record} $entities {
        _emit "[_chk_trim [_get_attr DDENT $record NAME {}]]\n"
        foreach {option procedure arguments} $checks {
            if {[_chk_option $option]} {
                $procedure $entity {*}$arguments
            }
        }
        incr checked
    }
    _emit "\n$checked [expr {$checked == 1 ? "entity" : "entities"}] checked: $::errors\
        [expr {$::errors == 1 ? "problem" : "problems"}], $::warnings\
        [expr {$::warnings == 1 ? "warning" : "warnings"}]\n"
}

_chk_run
