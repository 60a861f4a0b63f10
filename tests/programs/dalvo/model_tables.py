"""The tables of the program folder and its models as an outside reader (dbfread) sees them,
shared by the display scripts."""
import glob
import os

from dbfread import DBF


def table(folder, name):
    """The table whose file name is name (upper case) in the folder, whatever its case."""
    for path in glob.glob(os.path.join(folder, "*")):
        if os.path.basename(path).upper() == name:
            return DBF(path, ignore_missing_memofile=True)
    raise SystemExit("no %s in %s" % (name, folder))


def model_table(home, model, name):
    """The rows of the catalogued model's table (DDENT, DDFLD, ...), or None when the catalog does
    not hold the model."""
    catalog = list(table(home, "CATALOG.DBF"))
    rows = [r for r in catalog if str(r.get("NAME", "")).strip().upper() == model.upper()]
    if not rows:
        return None
    folder = str(rows[0].get("DIRECTORY", "")).strip().replace("\\", "/") or os.path.join(home, model)
    if not os.path.isabs(folder):
        folder = os.path.join(home, folder)
    return list(table(folder, name + ".DBF"))


def model_entities(home, model):
    """The DDENT rows of the catalogued model, or None when the catalog does not hold it."""
    return model_table(home, model, "DDENT")
