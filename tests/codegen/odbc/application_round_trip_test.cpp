// The round trip of a schema shaped like real applications' (a wiki, a monitoring system, a mail
// client and a ticket tracker, 49 tables) on MariaDB: reverse engineered through the agent's run
// into a new MYSQL 5 model, the model's create script run on an empty database, and the
// information_schema of both databases compared column by column. What differs is exactly what
// the messages window named while the database was read; a second round (the copy reverse
// engineered again) gives the same script and a model equal to the first by Merge Model's
// comparison.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "compare/compare_dump.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/recording_agent.h"

namespace application_round_trip_test {

namespace {

using Lines = std::vector<std::string>;
using reverse_round_trip::tCatalogView;

constexpr const char* kSource = "dalvo";  // the database of the MariaDB source's DSN
constexpr const char* kCopy = "dalvo_application_copy";

const char* const kReference[] = {
    // ---- A wiki: binary strings as keys, unsigned keys referenced by foreign keys, prefix keys.
    "CREATE TABLE page (page_id INT UNSIGNED NOT NULL AUTO_INCREMENT, page_namespace INT NOT NULL,"
    " page_title VARBINARY(255) NOT NULL, page_is_redirect TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,"
    " page_touched BINARY(14) NOT NULL, page_latest INT UNSIGNED NOT NULL, page_len INT UNSIGNED NOT NULL,"
    " page_content_model VARBINARY(32) DEFAULT NULL, page_lang VARBINARY(35) DEFAULT NULL,"
    " PRIMARY KEY (page_id), UNIQUE KEY page_name_title (page_namespace, page_title),"
    " KEY page_len (page_len), KEY page_redirect_namespace_len (page_is_redirect, page_namespace, page_len))"
    " ENGINE=InnoDB DEFAULT CHARSET=binary",
    "CREATE TABLE revision (rev_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " rev_page INT UNSIGNED NOT NULL, rev_comment_id BIGINT UNSIGNED NOT NULL DEFAULT 0,"
    " rev_actor BIGINT UNSIGNED NOT NULL DEFAULT 0, rev_timestamp BINARY(14) NOT NULL,"
    " rev_minor_edit TINYINT UNSIGNED NOT NULL DEFAULT 0, rev_deleted TINYINT UNSIGNED NOT NULL DEFAULT 0,"
    " rev_len INT UNSIGNED DEFAULT NULL, rev_parent_id INT UNSIGNED DEFAULT NULL,"
    " rev_sha1 VARBINARY(32) NOT NULL DEFAULT '', KEY rev_timestamp (rev_timestamp),"
    " KEY rev_page_timestamp (rev_page, rev_timestamp),"
    " CONSTRAINT fk_revision_page FOREIGN KEY (rev_page) REFERENCES page (page_id) ON DELETE CASCADE)"
    " DEFAULT CHARSET=binary",
    "CREATE TABLE `text` (old_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " old_text MEDIUMBLOB NOT NULL, old_flags TINYBLOB NOT NULL) DEFAULT CHARSET=binary",
    "CREATE TABLE `user` (user_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " user_name VARCHAR(255) NOT NULL DEFAULT '' COMMENT 'Login name, compared byte by byte',"
    " user_real_name VARBINARY(255) NOT NULL DEFAULT '', user_password TINYBLOB NOT NULL,"
    " user_email TINYTEXT NOT NULL, user_touched BINARY(14) NOT NULL, user_token BINARY(32) NOT NULL DEFAULT "
    "'',"
    " user_editcount INT DEFAULT NULL, UNIQUE KEY user_name (user_name), KEY user_email (user_email(50)))"
    " DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin COMMENT='Registered users'",
    "CREATE TABLE categorylinks (cl_from INT UNSIGNED NOT NULL DEFAULT 0, cl_to VARBINARY(255) NOT NULL "
    "DEFAULT '',"
    " cl_sortkey VARBINARY(230) NOT NULL DEFAULT '', cl_timestamp TIMESTAMP NOT NULL DEFAULT "
    "CURRENT_TIMESTAMP,"
    " cl_type ENUM('page','subcat','file') NOT NULL DEFAULT 'page', PRIMARY KEY (cl_from, cl_to),"
    " KEY cl_sortkey (cl_to, cl_type, cl_sortkey, cl_from),"
    " CONSTRAINT fk_categorylinks_page FOREIGN KEY (cl_from) REFERENCES page (page_id) ON DELETE CASCADE)"
    " DEFAULT CHARSET=binary",
    "CREATE TABLE watchlist (wl_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, wl_user INT UNSIGNED "
    "NOT NULL,"
    " wl_namespace INT NOT NULL DEFAULT 0, wl_title VARBINARY(255) NOT NULL DEFAULT '',"
    " wl_notificationtimestamp BINARY(14) DEFAULT NULL, UNIQUE KEY wl_user (wl_user, wl_namespace, wl_title),"
    " CONSTRAINT fk_watchlist_user FOREIGN KEY (wl_user) REFERENCES `user` (user_id) ON DELETE CASCADE)"
    " DEFAULT CHARSET=binary",
    "CREATE TABLE searchindex (si_page INT UNSIGNED NOT NULL PRIMARY KEY, si_title VARCHAR(255) NOT NULL "
    "DEFAULT '',"
    " si_text MEDIUMTEXT NOT NULL, FULLTEXT KEY si_title (si_title), FULLTEXT KEY si_text (si_text))"
    " ENGINE=MyISAM DEFAULT CHARSET=utf8mb4",
    "CREATE TABLE objectcache (keyname VARBINARY(255) NOT NULL DEFAULT '' PRIMARY KEY, value MEDIUMBLOB,"
    " exptime BINARY(14) NOT NULL, KEY exptime (exptime)) DEFAULT CHARSET=binary",
    "CREATE TABLE l10n_cache (lc_lang VARBINARY(35) NOT NULL, lc_key VARCHAR(255) NOT NULL,"
    " lc_value MEDIUMBLOB NOT NULL, PRIMARY KEY (lc_lang, lc_key))",
    "CREATE TABLE iwlinks (iwl_from INT UNSIGNED NOT NULL DEFAULT 0, iwl_prefix VARBINARY(32) NOT NULL "
    "DEFAULT '',"
    " iwl_title VARBINARY(255) NOT NULL DEFAULT '', PRIMARY KEY (iwl_from, iwl_prefix, iwl_title),"
    " KEY iwl_prefix_title_from (iwl_prefix, iwl_title(60), iwl_from)) DEFAULT CHARSET=binary",
    "CREATE TABLE externallinks (el_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " el_from INT UNSIGNED NOT NULL DEFAULT 0, el_to_domain_index VARBINARY(255) NOT NULL DEFAULT '',"
    " el_to_path BLOB DEFAULT NULL, KEY el_from (el_from),"
    " KEY el_to_domain_index_to_path (el_to_domain_index, el_to_path(60))) DEFAULT CHARSET=binary",
    "CREATE TABLE blob_store (bs_hash BINARY(20) NOT NULL PRIMARY KEY, bs_data BLOB NOT NULL,"
    " bs_name TEXT NOT NULL, UNIQUE KEY bs_data (bs_data(100)), KEY bs_name (bs_name(40)))",
    // ---- A monitoring system: unsigned 64-bit identifiers, a long key with a prefix index.
    "CREATE TABLE hosts (hostid BIGINT UNSIGNED NOT NULL PRIMARY KEY, host VARCHAR(128) NOT NULL DEFAULT '',"
    " status INT NOT NULL DEFAULT 0, description TEXT NOT NULL, KEY hosts_1 (host), KEY hosts_2 (status))"
    " COMMENT='Monitored hosts'",
    "CREATE TABLE items (itemid BIGINT UNSIGNED NOT NULL PRIMARY KEY, hostid BIGINT UNSIGNED NOT NULL,"
    " name VARCHAR(255) NOT NULL DEFAULT '', key_ VARCHAR(2048) NOT NULL DEFAULT '',"
    " delay VARCHAR(1024) NOT NULL DEFAULT '0', value_type INT NOT NULL DEFAULT 0,"
    " units VARCHAR(255) NOT NULL DEFAULT '', KEY items_1 (hostid, key_(764)),"
    " CONSTRAINT c_items_1 FOREIGN KEY (hostid) REFERENCES hosts (hostid) ON DELETE CASCADE)",
    "CREATE TABLE history (itemid BIGINT UNSIGNED NOT NULL, clock INT NOT NULL DEFAULT 0,"
    " value DOUBLE NOT NULL DEFAULT 0, ns INT NOT NULL DEFAULT 0, PRIMARY KEY (itemid, clock, ns))",
    "CREATE TABLE history_uint (itemid BIGINT UNSIGNED NOT NULL, clock INT NOT NULL DEFAULT 0,"
    " value BIGINT UNSIGNED NOT NULL DEFAULT 0, ns INT NOT NULL DEFAULT 0, PRIMARY KEY (itemid, clock, ns))",
    "CREATE TABLE history_str (itemid BIGINT UNSIGNED NOT NULL, clock INT NOT NULL DEFAULT 0,"
    " value VARCHAR(255) NOT NULL DEFAULT '', ns INT NOT NULL DEFAULT 0, PRIMARY KEY (itemid, clock, ns))",
    "CREATE TABLE history_text (itemid BIGINT UNSIGNED NOT NULL, clock INT NOT NULL DEFAULT 0,"
    " value TEXT NOT NULL, ns INT NOT NULL DEFAULT 0, PRIMARY KEY (itemid, clock, ns))",
    "CREATE TABLE triggers (triggerid BIGINT UNSIGNED NOT NULL PRIMARY KEY,"
    " expression VARCHAR(2048) NOT NULL DEFAULT '', description VARCHAR(255) NOT NULL DEFAULT '',"
    " priority INT NOT NULL DEFAULT 0, status INT NOT NULL DEFAULT 0, KEY triggers_1 (status))",
    "CREATE TABLE functions (functionid BIGINT UNSIGNED NOT NULL PRIMARY KEY, itemid BIGINT UNSIGNED NOT "
    "NULL,"
    " triggerid BIGINT UNSIGNED NOT NULL, name VARCHAR(12) NOT NULL DEFAULT '',"
    " parameter VARCHAR(255) NOT NULL DEFAULT '0', KEY functions_1 (triggerid),"
    " KEY functions_2 (itemid, name, parameter),"
    " CONSTRAINT c_functions_1 FOREIGN KEY (itemid) REFERENCES items (itemid) ON DELETE CASCADE,"
    " CONSTRAINT c_functions_2 FOREIGN KEY (triggerid) REFERENCES triggers (triggerid) ON DELETE CASCADE)",
    "CREATE TABLE hstgrp (groupid BIGINT UNSIGNED NOT NULL PRIMARY KEY, name VARCHAR(255) NOT NULL DEFAULT "
    "'',"
    " flags INT NOT NULL DEFAULT 0, UNIQUE KEY hstgrp_1 (name))",
    "CREATE TABLE hosts_groups (hostgroupid BIGINT UNSIGNED NOT NULL PRIMARY KEY, hostid BIGINT UNSIGNED NOT "
    "NULL,"
    " groupid BIGINT UNSIGNED NOT NULL, UNIQUE KEY hosts_groups_1 (hostid, groupid),"
    " KEY hosts_groups_2 (groupid),"
    " CONSTRAINT c_hosts_groups_1 FOREIGN KEY (hostid) REFERENCES hosts (hostid) ON DELETE CASCADE,"
    " CONSTRAINT c_hosts_groups_2 FOREIGN KEY (groupid) REFERENCES hstgrp (groupid) ON DELETE CASCADE)",
    "CREATE TABLE events (eventid BIGINT UNSIGNED NOT NULL PRIMARY KEY, source INT NOT NULL DEFAULT 0,"
    " object INT NOT NULL DEFAULT 0, objectid BIGINT UNSIGNED NOT NULL DEFAULT 0, clock INT NOT NULL DEFAULT "
    "0,"
    " value INT NOT NULL DEFAULT 0, acknowledged INT NOT NULL DEFAULT 0, severity INT NOT NULL DEFAULT 0,"
    " KEY events_1 (source, object, objectid, clock), KEY events_2 (source, object, clock))",
    "CREATE TABLE media_type (mediatypeid BIGINT UNSIGNED NOT NULL PRIMARY KEY, type INT NOT NULL DEFAULT 0,"
    " name VARCHAR(100) NOT NULL DEFAULT '', smtp_server VARCHAR(255) DEFAULT NULL,"
    " status INT NOT NULL DEFAULT 0, UNIQUE KEY media_type_1 (name))",
    "CREATE TABLE alerts (alertid BIGINT UNSIGNED NOT NULL PRIMARY KEY, eventid BIGINT UNSIGNED NOT NULL,"
    " mediatypeid BIGINT UNSIGNED DEFAULT NULL, clock INT NOT NULL DEFAULT 0, message TEXT NOT NULL,"
    " status INT NOT NULL DEFAULT 0, KEY alerts_1 (eventid), KEY alerts_2 (mediatypeid),"
    " CONSTRAINT c_alerts_1 FOREIGN KEY (eventid) REFERENCES events (eventid) ON DELETE CASCADE,"
    " CONSTRAINT c_alerts_2 FOREIGN KEY (mediatypeid) REFERENCES media_type (mediatypeid)"
    " ON DELETE SET NULL ON UPDATE RESTRICT)",
    "CREATE TABLE config (configid BIGINT UNSIGNED NOT NULL PRIMARY KEY,"
    " work_period VARCHAR(255) NOT NULL DEFAULT '1-5,09:00-18:00',"
    " default_theme VARCHAR(128) NOT NULL DEFAULT 'blue-theme', discovery_groupid BIGINT UNSIGNED DEFAULT "
    "NULL,"
    " KEY config_1 (discovery_groupid),"
    " CONSTRAINT c_config_1 FOREIGN KEY (discovery_groupid) REFERENCES hstgrp (groupid) ON DELETE RESTRICT)",
    // ---- A mail client: a column of its own collation, tinyint(1) flags, every cascade.
    "CREATE TABLE rc_users (user_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " username VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,"
    " mail_host VARCHAR(128) NOT NULL, created DATETIME NOT NULL DEFAULT '1000-01-01 00:00:00',"
    " last_login DATETIME DEFAULT NULL, failed_login DATETIME DEFAULT NULL,"
    " failed_login_counter INT UNSIGNED DEFAULT NULL, language VARCHAR(16) DEFAULT NULL,"
    " preferences LONGTEXT DEFAULT NULL, UNIQUE KEY username (username, mail_host))",
    "CREATE TABLE rc_identities (identity_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " user_id INT UNSIGNED NOT NULL, changed DATETIME NOT NULL DEFAULT '1000-01-01 00:00:00',"
    " del TINYINT(1) NOT NULL DEFAULT 0, standard TINYINT(1) NOT NULL DEFAULT 0, name VARCHAR(128) NOT NULL,"
    " email VARCHAR(128) NOT NULL, signature LONGTEXT, html_signature TINYINT(1) NOT NULL DEFAULT 0,"
    " KEY user_identities_index (user_id, del), KEY email_identities_index (email, del),"
    " CONSTRAINT user_id_fk_identities FOREIGN KEY (user_id) REFERENCES rc_users (user_id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rc_contacts (contact_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " changed DATETIME NOT NULL DEFAULT '1000-01-01 00:00:00', del TINYINT(1) NOT NULL DEFAULT 0,"
    " name VARCHAR(128) NOT NULL DEFAULT '', email TEXT NOT NULL, words TEXT, vcard LONGTEXT,"
    " user_id INT UNSIGNED NOT NULL, KEY user_contacts_index (user_id, del),"
    " CONSTRAINT user_id_fk_contacts FOREIGN KEY (user_id) REFERENCES rc_users (user_id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rc_contactgroups (contactgroup_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " user_id INT UNSIGNED NOT NULL, changed DATETIME NOT NULL DEFAULT '1000-01-01 00:00:00',"
    " del TINYINT(1) NOT NULL DEFAULT 0, name VARCHAR(128) NOT NULL DEFAULT '',"
    " KEY contactgroups_user_index (user_id, del),"
    " CONSTRAINT user_id_fk_contactgroups FOREIGN KEY (user_id) REFERENCES rc_users (user_id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rc_contactgroupmembers (contactgroup_id INT UNSIGNED NOT NULL, contact_id INT UNSIGNED NOT "
    "NULL,"
    " created DATETIME NOT NULL DEFAULT '1000-01-01 00:00:00', PRIMARY KEY (contactgroup_id, contact_id),"
    " KEY contactgroupmembers_contact_index (contact_id),"
    " CONSTRAINT contactgroup_id_fk_contactgroups FOREIGN KEY (contactgroup_id)"
    " REFERENCES rc_contactgroups (contactgroup_id) ON DELETE CASCADE ON UPDATE CASCADE,"
    " CONSTRAINT contact_id_fk_contacts FOREIGN KEY (contact_id) REFERENCES rc_contacts (contact_id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rc_cache (user_id INT UNSIGNED NOT NULL,"
    " cache_key VARCHAR(128) CHARACTER SET ascii COLLATE ascii_general_ci NOT NULL,"
    " expires DATETIME DEFAULT NULL, data LONGTEXT NOT NULL, PRIMARY KEY (user_id, cache_key),"
    " KEY expires_index (expires),"
    " CONSTRAINT user_id_fk_cache FOREIGN KEY (user_id) REFERENCES rc_users (user_id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rc_session (sess_id VARCHAR(128) NOT NULL PRIMARY KEY,"
    " changed DATETIME NOT NULL DEFAULT '1000-01-01 00:00:00', ip VARCHAR(40) NOT NULL, vars MEDIUMTEXT NOT "
    "NULL,"
    " KEY changed_index (changed))",
    "CREATE TABLE rc_dictionary (id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " user_id INT UNSIGNED DEFAULT NULL, language VARCHAR(16) NOT NULL, data LONGTEXT NOT NULL,"
    " UNIQUE KEY uniqueness (user_id, language),"
    " CONSTRAINT user_id_fk_dictionary FOREIGN KEY (user_id) REFERENCES rc_users (user_id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rc_searches (search_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " user_id INT UNSIGNED NOT NULL, type INT NOT NULL DEFAULT 0, name VARCHAR(128) NOT NULL, data TEXT,"
    " UNIQUE KEY uniqueness (user_id, type, name),"
    " CONSTRAINT user_id_fk_searches FOREIGN KEY (user_id) REFERENCES rc_users (user_id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rc_system (name VARCHAR(64) NOT NULL PRIMARY KEY, value MEDIUMTEXT)",
    // ---- A ticket tracker: ENUM and SET, a self reference, every rule, full-text on InnoDB.
    "CREATE TABLE projects (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, name VARCHAR(255) NOT NULL DEFAULT "
    "'',"
    " description TEXT, homepage VARCHAR(255) DEFAULT '', is_public TINYINT(1) NOT NULL DEFAULT 1,"
    " parent_id INT DEFAULT NULL, created_on DATETIME DEFAULT NULL, identifier VARCHAR(255) DEFAULT NULL,"
    " status INT NOT NULL DEFAULT 1, lft INT DEFAULT NULL, rgt INT DEFAULT NULL,"
    " KEY index_projects_on_lft (lft), KEY index_projects_on_parent (parent_id),"
    " CONSTRAINT fk_projects_parent FOREIGN KEY (parent_id) REFERENCES projects (id) ON DELETE SET NULL)",
    "CREATE TABLE trackers (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, name VARCHAR(30) NOT NULL DEFAULT '',"
    " position INT DEFAULT NULL, is_in_roadmap TINYINT(1) NOT NULL DEFAULT 1)",
    "CREATE TABLE issue_statuses (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " name VARCHAR(30) NOT NULL DEFAULT '', is_closed TINYINT(1) NOT NULL DEFAULT 0, position INT DEFAULT "
    "NULL,"
    " KEY index_issue_statuses_on_position (position))",
    "CREATE TABLE issues (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, tracker_id INT NOT NULL,"
    " project_id INT NOT NULL, subject VARCHAR(255) NOT NULL DEFAULT '', description LONGTEXT,"
    " due_date DATE DEFAULT NULL, status_id INT NOT NULL, assigned_to_id INT DEFAULT NULL,"
    " priority ENUM('low','normal','high','urgent','immediate') NOT NULL DEFAULT 'normal',"
    " flags SET('private','locked','archived') NOT NULL DEFAULT '',"
    " done_ratio TINYINT UNSIGNED NOT NULL DEFAULT 0, estimated_hours DECIMAL(10,2) UNSIGNED DEFAULT NULL,"
    " lock_version INT NOT NULL DEFAULT 0, created_on TIMESTAMP NULL DEFAULT NULL,"
    " KEY issues_project_id (project_id), KEY index_issues_on_status_id (status_id),"
    " KEY index_issues_on_tracker_id (tracker_id), FULLTEXT KEY ft_issues (subject, description),"
    " CONSTRAINT fk_issues_project FOREIGN KEY (project_id) REFERENCES projects (id) ON DELETE CASCADE,"
    " CONSTRAINT fk_issues_tracker FOREIGN KEY (tracker_id) REFERENCES trackers (id) ON DELETE RESTRICT,"
    " CONSTRAINT fk_issues_status FOREIGN KEY (status_id) REFERENCES issue_statuses (id)"
    " ON DELETE NO ACTION ON UPDATE NO ACTION)",
    "CREATE TABLE journals (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, journalized_id INT NOT NULL DEFAULT "
    "0,"
    " journalized_type VARCHAR(30) NOT NULL DEFAULT '', user_id INT NOT NULL DEFAULT 0, notes LONGTEXT,"
    " created_on DATETIME NOT NULL, private_notes TINYINT(1) NOT NULL DEFAULT 0,"
    " KEY journals_journalized_id (journalized_id, journalized_type),"
    " KEY index_journals_on_created_on (created_on))",
    "CREATE TABLE journal_details (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, journal_id INT NOT NULL "
    "DEFAULT 0,"
    " property VARCHAR(30) NOT NULL DEFAULT '', prop_key VARCHAR(30) NOT NULL DEFAULT '', old_value LONGTEXT,"
    " value LONGTEXT, KEY journal_details_journal_id (journal_id),"
    " CONSTRAINT fk_journal_details_journal FOREIGN KEY (journal_id) REFERENCES journals (id)"
    " ON DELETE CASCADE ON UPDATE RESTRICT)",
    "CREATE TABLE watchers (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " watchable_type VARCHAR(255) NOT NULL DEFAULT '', watchable_id INT NOT NULL DEFAULT 0,"
    " user_id INT DEFAULT NULL, KEY watchers_user_id_type (user_id, watchable_type),"
    " KEY index_watchers_on_watchable (watchable_id, watchable_type))",
    "CREATE TABLE attachments (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, container_id INT DEFAULT NULL,"
    " container_type VARCHAR(30) DEFAULT NULL, filename VARCHAR(255) NOT NULL DEFAULT '',"
    " disk_filename VARCHAR(255) NOT NULL DEFAULT '', filesize BIGINT NOT NULL DEFAULT 0,"
    " content_type VARCHAR(255) DEFAULT '', digest VARCHAR(64) NOT NULL DEFAULT '',"
    " downloads INT NOT NULL DEFAULT 0, author_id INT NOT NULL DEFAULT 0, created_on TIMESTAMP NULL DEFAULT "
    "NULL,"
    " description VARCHAR(255) DEFAULT NULL,"
    " KEY index_attachments_on_container (container_id, container_type),"
    " KEY index_attachments_on_created_on (created_on), KEY index_attachments_on_disk (disk_filename DESC))",
    "CREATE TABLE time_entries (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, project_id INT NOT NULL,"
    " issue_id INT DEFAULT NULL, hours FLOAT NOT NULL, comments VARCHAR(1024) DEFAULT NULL,"
    " spent_on DATE NOT NULL, tyear INT NOT NULL, created_on TIMESTAMP NULL DEFAULT NULL,"
    " KEY time_entries_project_id (project_id), KEY time_entries_issue_id (issue_id),"
    " CONSTRAINT fk_time_entries_issue FOREIGN KEY (issue_id) REFERENCES issues (id)"
    " ON DELETE SET NULL ON UPDATE SET NULL,"
    " CONSTRAINT fk_time_entries_project FOREIGN KEY (project_id) REFERENCES projects (id) ON DELETE CASCADE,"
    " CONSTRAINT chk_hours CHECK (hours >= 0))",
    "CREATE TABLE settings (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, name VARCHAR(255) NOT NULL DEFAULT "
    "'',"
    " value TEXT, updated_on TIMESTAMP NULL DEFAULT NULL, KEY index_settings_on_name (name))",
    "CREATE TABLE audit_log (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " table_name VARCHAR(64) NOT NULL, row_id BIGINT UNSIGNED NOT NULL,"
    " action ENUM('insert','update','delete') NOT NULL, at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " KEY audit_log_row (table_name, row_id)) ENGINE=MyISAM COMMENT='Changes made through the triggers'",
    "CREATE TABLE legacy_notes (id INT NOT NULL PRIMARY KEY, note VARCHAR(200) DEFAULT NULL COMMENT 'Free "
    "text',"
    " code CHAR(4) NOT NULL DEFAULT 'AAAA') DEFAULT CHARSET=latin1 COMMENT='Imported from the old system'",
    // A table without a primary key whose first unique key of NOT NULL columns the server marks
    // as PRI in SHOW COLUMNS.
    "CREATE TABLE user_properties (up_user INT UNSIGNED NOT NULL, up_property VARBINARY(255) NOT NULL,"
    " up_value BLOB, UNIQUE KEY user_properties_user_property (up_user, up_property),"
    " KEY user_properties_property (up_property)) DEFAULT CHARSET=binary",
    // Triggers of one statement and of several.
    "CREATE TRIGGER trg_issues_lock BEFORE UPDATE ON issues FOR EACH ROW"
    " SET NEW.lock_version = OLD.lock_version + 1",
    "CREATE TRIGGER trg_hosts_gone AFTER DELETE ON hosts FOR EACH ROW DELETE FROM events WHERE objectid = "
    "OLD.hostid",
    "CREATE TRIGGER trg_journal_details_audit AFTER INSERT ON journal_details FOR EACH ROW BEGIN\n"
    "  INSERT INTO audit_log (table_name, row_id, action) VALUES ('journal_details', NEW.id, 'insert');\n"
    "  UPDATE journals SET private_notes = private_notes WHERE id = NEW.journal_id;\nEND",
    "CREATE TRIGGER trg_revision_len BEFORE INSERT ON revision FOR EACH ROW BEGIN\n"
    "  IF NEW.rev_len IS NULL THEN\n    SET NEW.rev_len = 0;\n  END IF;\nEND",
    // Views.
    "CREATE VIEW v_open_issues AS SELECT i.id AS id, i.subject AS subject, p.name AS project FROM issues i"
    " JOIN projects p ON p.id = i.project_id WHERE i.status_id IN (1, 2)",
    "CREATE VIEW v_host_items AS SELECT h.host AS host, COUNT(i.itemid) AS items FROM hosts h"
    " LEFT JOIN items i ON i.hostid = h.hostid GROUP BY h.host",
};

// The catalog views compared column by column; a table's rows are keyed by its name.
const std::vector<tCatalogView> kViews = {
    reverse_round_trip::kTablesView,      reverse_round_trip::kColumnsView,
    reverse_round_trip::kStatisticsView,  reverse_round_trip::kKeyColumnsView,
    reverse_round_trip::kReferentialView, reverse_round_trip::kChecksView,
    reverse_round_trip::kTriggersView,    reverse_round_trip::kViewsView,
};

// The messages window of the reverse engineering: what the model cannot hold, object by object.
const Lines kAnnounced = {
    "Column username of table rc_users: the collation utf8mb4_bin is not kept in the model.",
    "Column cache_key of table rc_cache: the collation ascii_general_ci is not kept in the model.",
};

// What still differs after the round trip, each entry the copy's rows of a view's table and each
// one of the losses announced above. A listed table that no longer differs fails too.
const std::map<std::string, Lines> kExpectedCopy = {
    // A column's own collation (and the character set it names) has no place in the model: the
    // column takes its table's.
    {"COLUMNS rc_cache",
     {"user_id|1||NO|int(10) unsigned||||", "cache_key|2||NO|varchar(128)|utf8mb4|utf8mb4_general_ci||",
      "expires|3|NULL|YES|datetime||||", "data|4||NO|longtext|utf8mb4|utf8mb4_general_ci||"}},
    {"COLUMNS rc_users",
     {"user_id|1||NO|int(10) unsigned||||auto_increment",
      "username|2||NO|varchar(128)|utf8mb4|utf8mb4_general_ci||",
      "mail_host|3||NO|varchar(128)|utf8mb4|utf8mb4_general_ci||",
      "created|4|'1000-01-01 00:00:00'|NO|datetime||||", "last_login|5|NULL|YES|datetime||||",
      "failed_login|6|NULL|YES|datetime||||", "failed_login_counter|7|NULL|YES|int(10) unsigned||||",
      "language|8|NULL|YES|varchar(16)|utf8mb4|utf8mb4_general_ci||",
      "preferences|9|NULL|YES|longtext|utf8mb4|utf8mb4_general_ci||"}},
};

// The tables of the reference, as the agent's table list names them.
Lines reference_tables() {
  Lines tables;
  for (const char* statement : kReference) {
    const std::string text(statement);
    const std::string head = "CREATE TABLE ";
    if (text.compare(0, head.size(), head) != 0) continue;
    std::string name = text.substr(head.size(), text.find(' ', head.size()) - head.size());
    name.erase(std::remove(name.begin(), name.end(), '`'), name.end());
    tables.push_back(name);
  }
  return tables;
}

// The script without its first line (the model's name).
std::string without_heading(const std::string& script) {
  const std::size_t line = script.find('\n');
  return line == std::string::npos ? script : script.substr(line + 1);
}

// The program's messages window as the catalog import writes to it: one line per message.
class tMessageLinesHost : public odbc_test::tRecordingHost {
 public:
  // Each message is a line of its own: its text without the line end.
  void AddMessage(const tStr& text) override {
    const std::string line = text.Str();
    const bool ended = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
    EXPECT_TRUE(ended) << line;
    lines.push_back(ended ? line.substr(0, line.size() - 2) : line);
  }
  Lines lines;
};

class ApplicationRoundTripTest : public reverse_round_trip::tReverseRoundTripTest {
 protected:
  void SetUp() override {
    reverse_round_trip::tReverseRoundTripTest::SetUp();
    if (HasFatalFailure()) return;
    messageHost.model = model.Get();
    set_odbc_host(&messageHost);
  }
  void TearDown() override {
    // The compared model goes first: the open model still uses the program's tables.
    if (other) other->Close();
    other.Reset(nullptr);
    otherAgent.Reset(nullptr);
    set_odbc_host(&odbcHost);
    reverse_round_trip::tReverseRoundTripTest::TearDown();
  }

  // The reverse engineering of the source's tables into a new model of that name and its create
  // script; the messages window's lines in messages.
  std::string ReverseAndGenerate(const std::string& name, const Lines& tables, Lines& messages) {
    generator.reset();  // the generator of the previous model goes with it
    MakeAgentModel(name);
    if (HasFatalFailure()) return {};
    messageHost.model = model.Get();
    main->messages.clear();
    messageHost.lines.clear();
    const std::size_t beforeReading = host.calls.size();
    ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria(), tables);
    EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
    messages = messageHost.lines;
    messages.insert(messages.end(), main->messages.begin(), main->messages.end());
    // What a script of the model cannot hold, said while the tables are read.
    const Lines forecast = TemplateMessagesSince(beforeReading);
    messages.insert(messages.end(), forecast.begin(), forecast.end());
    std::string error;
    const std::string script = Script(name + ".sql", kCrDBCreate, error);
    EXPECT_TRUE(error.empty()) << error;
    release_odbc_object();
    return script;
  }

  // Merge Model's comparison of the open model (current) with the model saved in the folder,
  // over every entity and the domains, views and procedures, objects of either side alone
  // listed: its result as text, empty when the two are equal; `entities` the entities compared.
  std::string MergeComparison(const std::string& name, const std::string& folder, int32_t& entities) {
    if (!other) {
      otherAgent.Reset(new model_test::tRecordingAgent(name));
      other.Reset(new tDataModel(otherAgent.Get()));
      if (!other->Open(name.c_str(), folder.c_str(), tDataModel::kOpenWritable, false, false)) {
        ADD_FAILURE() << "cannot open " << name;
        return "?";
      }
    }
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), other.Get(), nullptr, false, nullptr));
    tCompareSelection selection;
    tEntitiesDescr* list = model->GetEntitiesDescr();
    for (int32_t record = list->First(); record > 0; record = list->Skip(record, 1)) {
      tRef<tDescriptor> entity(list->GetItem(record));
      if (entity) selection.entityIds.push_back(field_long(entity.Get(), "IDENTIFIER"));
    }
    entities = static_cast<int32_t>(selection.entityIds.size());
    selection.checkObjectsNotFound = true;
    selection.domains = selection.views = selection.procedures = true;
    compare->TakeSelection(selection);
    EXPECT_TRUE(compare->Build(false));
    tCompareDumpOptions options;
    options.identifierPresence = true;
    const std::string found = compare_dump(compare->Results(), options).Str();
    compare->Cleanup();
    compare.Reset(nullptr);
    return found;
  }
  tRef<model_test::tRecordingAgent> otherAgent;
  tRef<tDataModel> other;  // the model of the first round, opened for the comparison
  tMessageLinesHost messageHost;
};

TEST_F(ApplicationRoundTripTest, ApplicationSchemaComesBackFromItsModel) {
  if (!Maria(kSource)) {
    if (HasFailure()) return;
    GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  std::string reference;
  for (const char* statement : kReference) reference += std::string(statement) + "\n;\n";
  ASSERT_TRUE(MariaRun(reference)) << odbc_object()->LastError.Str();
  release_odbc_object();
  const Lines tables = reference_tables();
  ASSERT_GE(tables.size(), 40u);

  const auto start = std::chrono::steady_clock::now();
  Lines messages;
  const std::string script = ReverseAndGenerate("Application", tables, messages);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Maria(kCopy));  // a new, empty database
  EXPECT_TRUE(MariaRun(script)) << odbc_object()->LastError.Str() << "\n" << script;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string messageText;
  for (const std::string& line : messages) messageText += line + "\n";
  EXPECT_EQ(messages, kAnnounced) << messageText;

  auto source = Catalog(kViews, kSource);
  auto copy = Catalog(kViews, kCopy);
  const std::string differences =
      reverse_round_trip::catalog_differences(kViews, source, copy, kExpectedCopy);
  EXPECT_TRUE(differences.empty()) << differences << "\nscript:\n"
                                   << script << "\nmessages:\n"
                                   << messageText;

  // The figures: compared objects are the views' tables (rows of a table in a view); announced
  // the ones whose differences the messages window named.
  int32_t compared = 0;
  for (const tCatalogView& view : kViews) {
    std::set<std::string> names;
    for (const auto& [table, rows] : source[view.name]) names.insert(table);
    for (const auto& [table, rows] : copy[view.name]) names.insert(table);
    compared += static_cast<int32_t>(names.size());
  }
  std::printf("round trip of %zu tables: %d objects compared, %d equal, %zu announced; %.1f s\n",
              tables.size(), compared, compared - static_cast<int32_t>(kExpectedCopy.size()),
              kExpectedCopy.size(), seconds);

  // The second round: the copy's schema read again (as the source) gives the same script, and
  // the model read the second time compares equal to the first with Merge Model's comparison.
  ASSERT_TRUE(model->Commit());
  const std::string firstName = model->GetName().Str();
  const std::string firstFolder = model->GetFolder().Str();
  ASSERT_TRUE(Maria(kSource));
  ASSERT_TRUE(MariaRun(script)) << odbc_object()->LastError.Str();
  release_odbc_object();
  Lines again;
  const std::string second = ReverseAndGenerate("Again", tables, again);
  EXPECT_EQ(without_heading(second), without_heading(script));
  int32_t entities = 0;
  const std::string found = MergeComparison(firstName, firstFolder, entities);
  EXPECT_EQ(found, "");
  std::printf("second round: %d entities compared by Merge Model's comparison, %s\n", entities,
              found.empty() ? "all equal" : "some differ");
  // The comparison sees a change: a column made longer in the model read the second time.
  tEntitiesDescr* list = model->GetEntitiesDescr();
  const int32_t at = list->FindName("rc_users");
  ASSERT_GT(at, 0);
  tRef<tDescriptor> users(list->GetItem(at));
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(field_long(users.Get(), "IDENTIFIER")));
  bool changed = false;
  for (int32_t record = fields->First(); record > 0 && !changed; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (!field || field->GetName() != tStr("language")) continue;
    ASSERT_TRUE(field->PutFieldLong(17, field->Column("LEN")));
    field->Flush();
    changed = true;
  }
  ASSERT_TRUE(changed);
  const std::string longer = MergeComparison(firstName, firstFolder, entities);
  EXPECT_NE(longer.find("Field \"language\": Modified"), std::string::npos) << longer;
  EXPECT_NE(longer.find(". LEN \"17\" | \"16\""), std::string::npos) << longer;
}

}  // namespace

}  // namespace application_round_trip_test
