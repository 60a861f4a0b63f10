#pragma once
// Names of the message-catalog ids that code asks for (resources/catalog.txt holds the texts).
// Convention: code never writes a catalog id as a bare number; it names it here, one constant a
// line in the form below, and the gui tests check every constant of this file against the built
// catalog and look for bare numbers passed to the resource text functions.

#include <cstdint>

// clang-format off
inline constexpr uint32_t IDS_VERSION = 30001;        // revision text compared at start
inline constexpr uint32_t IDS_FIELD_TYPE_CHANGED = 32340;  // layout check: "%s: Field %s Type changed"
inline constexpr uint32_t IDS_FIELD_CHANGED = 32341;       // layout check: "%s: Field %s changed"
inline constexpr uint32_t IDS_CANNOT_OPEN_DICT_FILE = 30242;  // "Cannot open Dictionary File: %s. ..."
inline constexpr uint32_t IDS_CANNOT_CREATE_DIR = 30245;      // "Cannot create Directory: %s"
inline constexpr uint32_t IDS_CREATE_MODEL = 30260;           // "Create Model "
inline constexpr uint32_t IDS_OPEN_MODEL = 30261;             // "Open Model "
inline constexpr uint32_t IDS_MODEL_NAME_NOT_VALID = 30772;   // "Model Name Is Not Valid"
inline constexpr uint32_t IDS_OBJECT_KIND_FIRST = 31650;      // "Model Attributes", first object-kind caption
inline constexpr uint32_t IDS_LABEL_ENTITY = 31800;           // "Entity"
inline constexpr uint32_t IDS_LABEL_ANCESTOR = 31804;         // "Ancestor"
inline constexpr uint32_t IDS_LABEL_ANCESTOR_ENT = 31805;     // "Ancestor Ent"
inline constexpr uint32_t IDS_DBMS_VFP = 37003;               // "VFP"
inline constexpr uint32_t IDS_DBMS_JET = 37008;               // "JET"
inline constexpr uint32_t IDS_SEMSAVE_MARKER = 37712;         // "SEMSAVE."
inline constexpr uint32_t IDS_READ_ONLY_NAME = 1501;          // "%s (Read Only)"
inline constexpr uint32_t IDS_CANNOT_SAVE_FILE = 30392;       // "Cannot save File %s"
inline constexpr uint32_t IDS_DBMS_NOT_SUPPORTED = 32436;     // "Dbms %s is not supported !!"
inline constexpr uint32_t IDS_DBMS_FOXPRO = 37004;            // "FOXPRO"
inline constexpr uint32_t IDS_DBMS_FALLBACK = 37009;          // "VFP", the DBMS of a model without a known one
inline constexpr uint32_t IDS_CHOICE_NONE = 30268;           // "None", first entry of a choice list
inline constexpr uint32_t IDS_META_VALUES = 37353;           // "META_VALUES", DDL template type of attribute choices
inline constexpr uint32_t IDS_META_DEFAULT = 37354;          // "META_DEFAULT", DDL template type of attribute defaults
inline constexpr uint32_t IDS_KEYWORD_USE_ANYWAY = 32216;    // "'%s' is an %s Key Word.\nUse it anyway ?"
inline constexpr uint32_t IDS_KEYWORD_STOP_WARNING = 32218;  // "Stop warning about '%s' Key Word ?"
inline constexpr uint32_t IDS_PATHS_EXPLORED = 30814;        // "%d Possibilities have been explored.\n..."
inline constexpr uint32_t IDS_STOP_PATH_SEARCH = 30825;      // "Stop Path Search ?"
inline constexpr uint32_t IDS_TEMPLATE_ERROR = 33004;        // "An error has occurred when running Template..."
inline constexpr uint32_t IDS_SCRIPT_EMPTY = 32440;          // "The generated script is empty"
inline constexpr uint32_t IDS_PREVIEW = 32414;               // "Preview"
inline constexpr uint32_t IDS_PRODUCT_NAME = 30106;          // "Dalvo"
inline constexpr uint32_t IDS_DBMS_TYPE_XBASE = 37001;       // "XBASE"
inline constexpr uint32_t IDS_DBMS_TYPE_SQL = 37002;         // "SQL"
inline constexpr uint32_t IDS_TEMPLATES_SECTION = 37401;     // "Templates", settings section of user scripts
inline constexpr uint32_t IDS_OUTPUT_TO_TEXT = 37709;        // "##^##", output file name of a run into text
inline constexpr uint32_t IDS_DEFAULT_EDITOR = 37708;        // "Notepad.exe"
inline constexpr uint32_t IDS_DDL_DATABASE = 37316;          // "DATABASE"
inline constexpr uint32_t IDS_DDL_OPTION = 37347;            // "OPTION"
inline constexpr uint32_t IDS_LABEL_RELATIONSHIP = 31801;     // "Relationship"
inline constexpr uint32_t IDS_LABEL_PARENT = 31802;           // "Parent"
inline constexpr uint32_t IDS_LABEL_CHILD = 31803;            // "Child"
inline constexpr uint32_t IDS_LABEL_FOREIGN_INDEX = 31806;    // "Forgn Idx"
inline constexpr uint32_t IDS_LABEL_SUBCAT = 31807;           // "Subcat"
inline constexpr uint32_t IDS_REL_FROM = 30279;               // "From"
inline constexpr uint32_t IDS_REL_TO = 30280;                 // "To"
inline constexpr uint32_t IDS_INDEX_KEY_WORD = 30282;         // "Key"
inline constexpr uint32_t IDS_USE_AS_FOREIGN_INDEX = 32707;   // "Use Index\n%s (key=%s)\nas Foreign Index of ..."
inline constexpr uint32_t IDS_SELECT_FOREIGN_INDEX = 30404;   // "Select Foreign Index for Relationship %s"
inline constexpr uint32_t IDS_FLAG_FOREIGN_INDEXES = 32467;   // "Automaticaly flag Foreign Indexes"
inline constexpr uint32_t IDS_YES_NO_BUTTONS = 32360;         // "&Yes|&No|"
inline constexpr uint32_t IDS_CIRCULARITY = 30701;            // "Circularity is not allowed"
inline constexpr uint32_t IDS_NUMERATOR_NON_IDENTIFYING = 30706;  // "Only Non-identifying Relationships ..."
inline constexpr uint32_t IDS_PI_NOT_DELETABLE_VFP = 30409;   // "The Primary Index cannot be deleted ..."
inline constexpr uint32_t IDS_PRIMARY_WORD = 30274;           // "Primary", the default primary index name
inline constexpr uint32_t IDS_CANNOT_DELETE_ATTACHED_FIELD = 30314;  // "Cannot Delete an Attached Field"
inline constexpr uint32_t IDS_CANNOT_DELETE_NUMERATOR_KEY = 30311;   // "The Entity has been set to have a Numerator ..."
inline constexpr uint32_t IDS_CANNOT_DELETE_FOREIGN_KEY = 30312;     // "A non-Unified Foreign Key Field cannot be deleted. ..."
inline constexpr uint32_t IDS_UNIFY_QUESTION = 30419;                // "Unify '%s' with '%s'"
inline constexpr uint32_t IDS_UNIFY_WITH = 30420;                    // "Unify '%s' with:"
inline constexpr uint32_t IDS_PI_NOT_DELETABLE = 30408;       // "The Primary Index cannot be deleted ... Constraint."
inline constexpr uint32_t IDS_DBMS_DBASE = 37006;             // "DBASE"
inline constexpr uint32_t IDS_DBMS_CLIPPER = 37007;           // "CLIPPER"
inline constexpr uint32_t IDS_LOADING_TYPES = 30266;         // "Loading Types"
inline constexpr uint32_t IDS_FREE_TABLE_LONG_NAMES = 30505;  // "There are field names exceeding 10 characters ..."
inline constexpr uint32_t IDS_TYPE_UDT = 32080;               // "UDT"
inline constexpr uint32_t IDS_SELECT_ALTERNATE_DOMAIN = 32103;  // "Before deleting a Domain you must select ..."
inline constexpr uint32_t IDS_DELETE_GLOBAL_DOMAIN = 32109;   // "Delete the Domain from the Global Domains as well ?"
inline constexpr uint32_t IDS_NO_MORE_IDENTIFIERS = 38001;    // "No more identifiers are left for new %s ..."
inline constexpr uint32_t IDS_ENTITY_NAME_EXISTS = 32101;     // "Entity named '%s' already exists in the Model"
inline constexpr uint32_t IDS_VIEW_NAME_EXISTS = 32205;       // "View named '%s' already exists in the Model"
inline constexpr uint32_t IDS_CHOICE_DEFAULT = 30281;        // "Default", first entry of the container choice list
inline constexpr uint32_t IDS_AUTO_TRIGGER_NAME = 32450;      // "T_%s_%s", event and entity name
inline constexpr uint32_t IDS_LABEL_VIEW = 31808;             // "View"
inline constexpr uint32_t IDS_LABEL_FIELD = 31809;            // "Field"
inline constexpr uint32_t IDS_LABEL_FIELD_ENTITY = 31810;     // "Field Entity"
inline constexpr uint32_t IDS_SELECT_ALTERNATE_TYPE = 32075;  // "Before deleting an object  you must select ..."
inline constexpr uint32_t IDS_DELETING_RELATIONSHIP = 30823;  // "Deleteing relationship '%s' (%d)"
inline constexpr uint32_t IDS_DELETE_RELATION_FAILED = 30211;  // "Delete Relationship Failed"
inline constexpr uint32_t IDS_DELETE_SUBCAT_FAILED = 30212;    // "Delete Sub-category Failed"
// clang-format on
